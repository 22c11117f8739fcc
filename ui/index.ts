// The shared controls every screen is built from.
export { Boton, type PropsBoton, type VarianteBoton } from './Boton';
export { CampoTexto, type PropsCampoTexto } from './CampoTexto';
export { CampoSeleccion, type OpcionSeleccion, type PropsCampoSeleccion } from './CampoSeleccion';
export { Panel, type PropsPanel } from './Panel';
export { Dialogo, type PropsDialogo } from './Dialogo';
export { Insignia, type ColorInsignia, type PropsInsignia } from './Insignia';
export { EstadoVacio, type PropsEstadoVacio } from './EstadoVacio';
export { Titular, type PropsTitular } from './Titular';
export { Visor, type PropsVisor } from './Visor';
export { Logo, MarcaCaja, type PropsLogo } from './Logo';
export { Icono, nombresDeIconos, type NombreIcono, type PropsIcono } from './Icono';
export { useFocoAtrapado, usePulsacionFuera } from './foco';
export { Tarjeta, type PropsTarjeta } from './Tarjeta';
export { Tecla } from './Tecla';
export { HuecoDeFilas, useTramoVisible, type Tramo } from './tramo';
export { TablaPorTramos, type PropsTablaPorTramos } from './TablaPorTramos';
export { CampoNumeroVivo, type PropsCampoNumeroVivo } from './CampoNumeroVivo';
export { PieDeFormulario, type PropsPieDeFormulario } from './PieDeFormulario';
