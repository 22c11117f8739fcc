// The agency's error codes this stand-in answers with, each with its text.
// The validations document says what the service checks but not with which
// code: it points to the agency's published list (errores.properties), which
// is not among the material kept here. 2005 and its text come from the
// agency's sample answer, and the faultstring's form ("Codigo[4104].…") from
// the service description's sample fault; the other codes are as the
// agency's list is known. The till must act on EstadoEnvio, EstadoRegistro
// and the fault code, never on a code's text.
export const ERRORES = {
  // Records: rejected (Incorrecto).
  campo: { codigo: 1100, texto: 'Valor o tipo incorrecto del campo: ' },
  emisorNoEsObligado: {
    codigo: 1108,
    texto: 'El NIF del IDEmisorFactura debe ser el mismo que el NIF del ObligadoEmision.',
  },
  duplicado: { codigo: 3000, texto: 'Registro de facturación duplicado.' },
  noExiste: { codigo: 3002, texto: 'No existe el registro de facturación.' },
  // Records: accepted with errors (AceptadoConErrores).
  huella: { codigo: 2000, texto: 'El cálculo de la huella suministrada es incorrecta.' },
  fechaGeneracionFutura: {
    codigo: 2004,
    texto:
      'El valor del campo FechaHoraHusoGenRegistro debe ser menor que la fecha actual del sistema de la AEAT, admitiéndose un margen de error de: ',
  },
  importeTotal: { codigo: 2005, texto: 'El campo ImporteTotal tiene un valor incorrecto.' },
  primerRegistro: {
    codigo: 2007,
    texto:
      'El valor del campo PrimerRegistro es incorrecto: ya existen registros de facturación para este sistema y obligado a emisión.',
  },
  // Whole messages: SOAP faults.
  esquema: { codigo: 4102, texto: 'El XML no cumple el esquema.' },
  certificado: {
    codigo: 4112,
    texto: 'El titular del certificado debe ser Obligado Emisión, Colaborador Social, Apoderado o Sucesor.',
  },
};

/** The faultstring the service writes: "Codigo[4102].El XML no cumple…". */
export function textoFallo(codigo, texto) {
  return `Codigo[${codigo}].${texto}`;
}
