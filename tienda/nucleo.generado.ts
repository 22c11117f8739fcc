// The bridge into the core, as the core's list of calls describes it
// (core/puente/llamadas.hpp). Written by core/puente/generar_tipos.cpp:
// do not edit; `make tipos-nucleo` writes it again, and a core test fails
// while it is out of date.

/** The database's stores, in the order they are always processed, with
 * the field that keys their records. */
export const ALMACENES = ['ajustes', 'productos', 'clientes', 'proveedores', 'ventas', 'compras', 'facturas', 'arqueos', 'registrosFacturacion', 'remisiones', 'abonos'] as const;
export type Almacen = (typeof ALMACENES)[number];
export const CLAVES: Record<Almacen, string> = { ajustes: 'clave', productos: 'id', clientes: 'id', proveedores: 'id', ventas: 'id', compras: 'id', facturas: 'id', arqueos: 'id', registrosFacturacion: 'id', remisiones: 'id', abonos: 'id' };
/** The version the database is opened at; it rises with each new store. */
export const VERSION_BASE_DE_DATOS = 4;

/** What kind of failure: the message of the first two is shown as it is. */
export type TipoFallo = 'entrada' | 'fichero' | 'almacenamiento' | 'interno';

export type SinArgumentos = Record<string, never>;

export interface Tienda {
  nombre?: string;
  tipo?: string;
  fiscal?: string;
  nif?: string;
  direccion?: string;
  cp?: string;
  poblacion?: string;
  telefono?: string;
  email?: string;
  iva?: number;
  margen?: number;
  serieTicket?: string;
  serieFactura?: string;
  serieAbono?: string;
  pieTicket?: string;
  verifactuPruebas?: boolean;
  verifactuDireccion?: string;
  [otro: string]: unknown;
}

export interface VistaEstado {
  cargando: boolean;
  guardaEnElAparato: boolean;
  tienda: Tienda | null;
  aviso: string | null;
  avisoDePeligro: boolean;
  bloqueada: string | null;
  datosDañados: string | null;
  tiendaDañada?: boolean;
}

export interface VistaCabecera {
  nombre: string;
  fechaLarga: string;
  cajaDeHoy: string;
  reponer: number;
  hacienda: string | null;
}

export interface TipoDeTienda {
  id: string;
  titulo: string;
  ejemplos: string;
  iva: number;
  margen: number;
}

export interface FormularioAlta {
  nombre: string;
  email: string;
  telefono: string;
  tipo: string | null;
  fiscal: string;
  nif: string;
  direccion: string;
  cp: string;
  poblacion: string;
  serieTicket: string;
  serieFactura: string;
  serieAbono?: string;
  pieTicket: string;
}

export interface ArgsAltaDeTienda {
  paso: number;
  formulario: FormularioAlta;
}

export interface PasoAlta {
  mensaje: string;
  paso: number;
  formulario: FormularioAlta;
  tienda: Tienda | null;
}

export interface ArgsTienda {
  tienda: Tienda;
}

export interface OpcionAjustes {
  valor: string;
  texto: string;
}

export interface VistaAjustes {
  tipos: OpcionAjustes[];
  tipo: string;
  ivas: OpcionAjustes[];
  iva: string;
  margen: string;
  guardaEnElAparato: boolean;
  colorDatos: string;
  insigniaDatos: string;
  textoDatos: string;
}

export interface ArgsElegirTipo {
  tienda: Tienda;
  tipo: string;
}

export interface VistaFacturacion {
  registros: string;
  ultimo: string | null;
  ejemplos: string | null;
  quitarEjemplos: boolean;
  preguntaQuitar: string;
  confirmarQuitar: string;
  pruebas: boolean;
  desde: string;
  hasta: string;
  hayRegistros: boolean;
  avisoBorrado: string | null;
}

export interface ComprobacionCadena {
  completa: boolean;
  texto: string;
}

export interface ArgsPeriodo {
  desde: string;
  hasta: string;
}

export interface FicheroExportado {
  nombre: string;
  texto: string;
}

export interface ExportacionRegistros {
  ficheros: FicheroExportado[];
  aviso: string;
}

export interface ApartadoDeclaracion {
  titulo: string;
  lineas: string[];
}

export interface VistaDeclaracion {
  titulo: string;
  apartados: ApartadoDeclaracion[];
  instalacion: string;
}

export interface ArgsPruebas {
  pruebas: boolean;
}

export interface FilaReparo {
  numero: string;
  texto: string;
}

export interface FilaEnvio {
  fecha: string;
  registros: string;
  estado: string;
  csv: string | null;
  aviso: boolean;
}

export interface VistaEnvio {
  direccion: string;
  servicio: string;
  pendientes: number;
  resumen: string;
  aviso: string | null;
  enCurso: string | null;
  proximo: number | null;
  detenido: string | null;
  rechazados: string | null;
  reparos: FilaReparo[];
  ultimos: FilaEnvio[];
}

export interface TurnoEnvio {
  direccion: string;
  enCurso: string | null;
  proximo: number | null;
}

export interface EnvioPreparado {
  id: string;
  sobre: string;
  registros: number;
  incidencia: boolean;
}

export interface LineaAgencia {
  idEmisorFactura: string;
  numSerieFactura: string;
  fechaExpedicionFactura: string;
  estado: string;
  codigo?: string | null;
  descripcion?: string | null;
  estadoDuplicado?: string | null;
  codigoDuplicado?: string | null;
  descripcionDuplicado?: string | null;
}

export interface RespuestaAgencia {
  csv: string;
  estadoEnvio: string;
  tiempoEspera: number;
  lineas: LineaAgencia[];
}

export interface ArgsTerminarEnvio {
  id: string;
  respuesta?: RespuestaAgencia | null;
  fallo?: string | null;
  textoFallo?: string | null;
}

export interface ArgsDireccionEnvio {
  direccion: string;
}

export interface ArgsCertificado {
  titular: string;
  nif: string;
  caduca: string;
}

export interface VistaCertificado {
  titular: string;
  nif: string;
  caduca: string;
  avisos: string[];
  valido: boolean;
}

export interface ArgsCatalogo {
  busqueda: string;
  familia: string;
  bajoMinimo: boolean;
  desde: number;
  cuantos: number;
}

export interface FilaProducto {
  id: string;
  nombre: string;
  categoria: string;
  codigo: string;
  coste: string;
  precio: string;
  iva: string;
  margen: string;
  colorMargen: string;
  existencias: string;
  estado: string;
}

export interface VistaCatalogo {
  resumen: string;
  familias: string[];
  bajoMinimo: number;
  total: number;
  filas: FilaProducto[];
}

export interface ArgsFormularioProducto {
  id: string | null;
  codigoInicial: string | null;
}

export interface Producto {
  id: string;
  codigo: string;
  nombre: string;
  categoria: string;
  precio: number;
  iva: number;
  coste: number;
  stock: number;
  stockMin: number;
  unidad: string;
  [otro: string]: unknown;
}

export interface CamposProducto {
  coste: string;
  iva: string;
  precio: string;
  stock: string;
  stockMin: string;
}

export interface VistaFormularioProducto {
  producto: Producto;
  textos: CamposProducto;
  familias: string[];
}

export interface ArgsPistaMargen {
  precio: string;
  iva: string;
  coste: string;
}

export interface PistaMargen {
  margen: string;
  colorMargen: string;
  sugerido: number;
  textoSugerido: string;
  sugeridoCampo: string;
}

export interface ArgsRejilla {
  busqueda: string;
  categoria: string;
  desde: number;
  cuantos: number;
}

export interface Categoria {
  valor: string;
  texto: string;
}

export interface Tesela {
  id: string;
  nombre: string;
  precio: string;
  existencias: string;
  estado: string;
}

export interface VistaRejilla {
  categorias: Categoria[];
  total: number;
  teselas: Tesela[];
}

export interface ArgsTicket {
  caja: string;
  clienteId?: string | null;
}

export interface LineaCarrito {
  productoId: string;
  nombre: string;
  detalle: string;
  importe: string;
  cantidad: string;
  menos: number;
  mas: number;
}

export interface VistaCarrito {
  titulo: string;
  lineas: LineaCarrito[];
  cliente: string | null;
  total: string;
  pie: string;
}

export interface ArgsVistaCobro {
  caja: string;
  pago: string;
  entrega: string;
  clienteId?: string | null;
  conFactura: boolean;
}

export interface ImporteRapido {
  importe: number;
  texto: string;
  campo: string;
}

export interface VistaCobro {
  total: number;
  textoTotal: string;
  totalCampo: string;
  entregado: number;
  desglose: string;
  rapidos: ImporteRapido[];
  cambio: string;
  notaTarjeta: string;
  cliente: string;
  aviso: string | null;
  faltaCliente: boolean;
}

export interface LineaMovil {
  productoId: string;
  nombre: string;
  importe: string;
  cantidad: string;
  menos: number;
  mas: number;
}

export interface RapidoMovil {
  id: string;
  nombre: string;
  codigo: string;
  precio: string;
}

export interface VistaVentaMovil {
  titulo: string;
  lineas: LineaMovil[];
  iva: string;
  total: string;
  rapidos: RapidoMovil[];
  mostrador: string;
}

export interface LineaCompra {
  productoId: string;
  codigo: string;
  nombre: string;
  cantidad: number;
  coste: number;
  iva: number;
  [otro: string]: unknown;
}

export interface ArgsRecepcion {
  lineas: LineaCompra[];
  pvps: Record<string, number>;
}

export interface OpcionProveedor {
  id: string;
  nombre: string;
}

export interface FilaRecepcion {
  productoId: string;
  nombre: string;
  detalle: string;
  importe: string;
  cantidad: string;
  coste: string;
  pvp: string;
  pistaPvp: string;
  sugerido: number;
  textoSugerido: string;
}

export interface EntradaReciente {
  id: string;
  proveedor: string;
  total: string;
  numero: string;
  detalle: string;
}

export interface VistaRecepcion {
  proveedores: OpcionProveedor[];
  filas: FilaRecepcion[];
  total: string;
  resumen: string;
  ultimas: EntradaReciente[];
}

export interface ArgsSumarRecepcion {
  lineas: LineaCompra[];
  productoId: string;
}

export interface ArgsRecuento {
  busqueda: string;
  contados: Record<string, string>;
}

export interface FilaRecuento {
  id: string;
  nombre: string;
  detalle: string;
  existencias: string;
  contado: number | null;
  error: string | null;
  diferencia: string | null;
  colorDiferencia: string;
}

export interface VistaRecuento {
  filas: FilaRecuento[];
  pendientes: string | null;
}

export interface ArgsBusqueda {
  busqueda: string;
  desde: number;
  cuantos: number;
}

export interface FilaCliente {
  id: string;
  nombre: string;
  domicilio: string;
  nif: string;
  telefono: string;
  email: string;
  facturas: number;
  comprado: string;
}

export interface VistaClientes {
  total: number;
  filas: FilaCliente[];
}

export interface OpcionCliente {
  id: string;
  nombre: string;
  detalle: string;
}

export interface VistaSelectorClientes {
  total: number;
  filas: OpcionCliente[];
}

export interface ArgsId {
  id: string;
}

export interface Cliente {
  id: string;
  nombre: string;
  nif: string;
  direccion: string;
  cp: string;
  poblacion: string;
  telefono: string;
  email: string;
  [otro: string]: unknown;
}

export interface ArgsTramo {
  desde: number;
  cuantos: number;
}

export interface FilaFactura {
  id: string;
  numero: string;
  fecha: string;
  cliente: string;
  nif: string;
  ticket: string | null;
  abono: string | null;
  total: string;
}

export interface VistaFacturas {
  resumen: string;
  total: number;
  filas: FilaFactura[];
}

export interface VentaPorFacturar {
  id: string;
  numero: string;
  detalle: string;
  total: string;
}

export interface ArgsVistaCaja {
  contado?: string;
}

export interface VentaDeHoy {
  id: string;
  numero: string;
  detalle: string;
  pago: string;
  colorPago: string;
  factura: boolean;
  total: string;
}

export interface DevolucionDeHoy {
  id: string;
  ventaId: string;
  numero: string;
  detalle: string;
  pago: string;
  colorPago: string;
  total: string;
}

export interface MasVendido {
  productoId: string;
  nombre: string;
  unidades: string;
  importe: string;
}

export interface PorReponer {
  id: string;
  nombre: string;
  existencias: string;
}

export interface Descuadre {
  texto: string;
  clase: string;
  aviso: string;
}

export interface CierreDeCaja {
  id: string;
  hora: string;
  linea: string;
}

export interface VistaCaja {
  vendido: string;
  pie: string;
  efectivo: string;
  tarjeta: string;
  facturas: string;
  esperado: number;
  tituloVentas: string;
  ventas: VentaDeHoy[];
  tituloDevoluciones: string;
  devoluciones: DevolucionDeHoy[];
  masVendidos: MasVendido[];
  reponer: PorReponer[];
  numeroReponer: number;
  colorReponer: string;
  contado: number | null;
  errorContado: string | null;
  descuadre: Descuadre | null;
  cierres: CierreDeCaja[];
}

export interface ArgsVenta {
  ventaId: string;
}

export interface QrDocumento {
  texto: string;
  modulos: number;
  trazo: string;
}

export interface EmisorDocumento {
  nombre: string;
  fiscal: string;
  nif: string;
  direccion: string;
  cp: string;
  poblacion: string;
  telefono: string;
  email: string;
}

export interface LineaTicket {
  nombre: string;
  cantidad: string;
  importe: string;
}

export interface FilaIvaTicket {
  tipo: string;
  base: string;
  cuota: string;
}

export interface Barra {
  ancho: number;
  completa: boolean;
}

export interface VistaTicket {
  qr: QrDocumento | null;
  tienda: EmisorDocumento;
  rotulo: string;
  clase: string;
  rectifica: string | null;
  numero: string;
  fecha: string;
  cliente: string | null;
  origen: string;
  lineas: LineaTicket[];
  total: string;
  pago: string;
  entregado: string;
  cambio: string | null;
  iva: FilaIvaTicket[];
  pie: string;
  barras: Barra[];
}

export interface ArgsFactura {
  facturaId: string;
  ventaId?: string | null;
}

export interface ClienteFactura {
  nombre: string;
  nif: string;
  direccion: string;
  cp: string;
  poblacion: string;
  telefono: string | null;
}

export interface LineaFactura {
  nombre: string;
  codigo: string;
  cantidad: string;
  precio: string;
  iva: string;
  importe: string;
}

export interface FilaIvaFactura {
  concepto: string;
  cuota: string;
}

export interface VistaFactura {
  qr: QrDocumento | null;
  tienda: EmisorDocumento;
  numero: string;
  fecha: string;
  ticket: string | null;
  cliente: ClienteFactura | null;
  lineas: LineaFactura[];
  baseImponible: string;
  iva: FilaIvaFactura[];
  totalFactura: string;
  pieLegal: string;
  devoluciones: string | null;
}

export interface VistaImpresion {
  titulo: string;
  subtitulo: string;
  facturaId: string | null;
  devolver: boolean;
}

export interface ArgsBuscarVenta {
  texto: string;
}

export interface VentaBuscada {
  ventaId: string | null;
  error: string | null;
}

export interface VentaEncontrada {
  id: string;
  numero: string;
  detalle: string;
  total: string;
}

export interface VentasEncontradas {
  filas: VentaEncontrada[];
  nota: string;
}

export interface ArgsVistaDevolucion {
  ventaId: string;
  cantidades?: string[];
}

export interface LineaDevolucion {
  nombre: string;
  vendido: string;
  devuelto: string;
  quedan: number;
  campoQuedan: string;
  unidad: string;
  importe: string;
  error: string | null;
}

export interface LineaADevolver {
  linea: number;
  cantidad: number;
}

export interface VistaDevolucion {
  titulo: string;
  fecha: string;
  fueraDePlazo: string | null;
  factura: string | null;
  pago: string;
  lineas: LineaDevolucion[];
  total: string;
  iva: FilaIvaTicket[];
  devolver: LineaADevolver[];
  aviso: string | null;
  todoDevuelto: boolean;
}

export interface ArgsAbono {
  abonoId: string;
}

export interface ArgsLeerNumero {
  texto: string;
  etiqueta: string;
  negativos?: boolean;
  siVacio?: number | null;
}

export interface LecturaNumero {
  numero: number | null;
  error: string | null;
}

export interface ArgsCodigo {
  codigo: string;
}

export interface ArgsCaja {
  caja: string;
}

export interface LineaVenta {
  productoId: string;
  codigo: string;
  nombre: string;
  cantidad: number;
  precio: number;
  iva: number;
  unidad: string;
  [otro: string]: unknown;
}

export interface ArgsAnadir {
  caja: string;
  productoId: string;
  cantidad?: number;
}

export interface ArgsAnadirPorCodigo {
  caja: string;
  codigo: string;
}

export interface LecturaCodigo {
  producto: Producto | null;
  ventaId: string | null;
}

export interface ArgsCambiarCantidad {
  caja: string;
  productoId: string;
  cantidad: number;
}

export interface ArgsLinea {
  caja: string;
  productoId: string;
}

export interface ArgsCobrar {
  caja: string;
  pago: string;
  entregado: number;
  clienteId?: string | null;
  conFactura?: boolean;
}

export interface Venta {
  id: string;
  numero: string;
  fecha: string;
  lineas: LineaVenta[];
  pago: string;
  entregado: number;
  cambio: number;
  clienteId: string | null;
  facturaId: string | null;
  origen: string;
  ejemplo?: boolean;
  [otro: string]: unknown;
}

export interface Factura {
  id: string;
  numero: string;
  fecha: string;
  clienteId: string;
  ventaId: string;
  lineas: LineaVenta[];
  abonoId?: string;
  [otro: string]: unknown;
}

export interface RespuestaCobro {
  venta: Venta;
  factura: Factura | null;
}

export interface ArgsGuardarProducto {
  producto: Producto;
  textos?: CamposProducto | null;
}

export interface ArgsGuardarCliente {
  cliente: Cliente;
}

export interface ArgsRecibirGenero {
  proveedorId: string;
  albaran: string;
  lineas: LineaCompra[];
  pvps?: Record<string, number>;
}

export interface Compra {
  id: string;
  numero: string;
  fecha: string;
  proveedorId: string;
  albaran: string;
  lineas: LineaCompra[];
  [otro: string]: unknown;
}

export interface ArgsAjustarStock {
  productoId: string;
  cantidad: number;
}

export interface ArgsFacturarVenta {
  ventaId: string;
  clienteId: string;
}

export interface LineaDevolver {
  linea: number;
  cantidad: number;
}

export interface ArgsDevolver {
  ventaId: string;
  lineas: LineaDevolver[];
  pago: string;
  caja: string;
}

export interface Abono {
  id: string;
  numero: string;
  fecha: string;
  ventaId: string;
  lineas: LineaVenta[];
  pago: string;
  facturaId?: string;
  origen: string;
  [otro: string]: unknown;
}

export interface RespuestaDevolucion {
  abono: Abono;
  factura: Factura | null;
}

export interface ArgsCerrarCaja {
  contado: number;
  esperado: number;
}

export interface ArgsAbrirTienda {
  tienda: Tienda;
  conEjemplos: boolean;
}

export interface ArgsAvisar {
  texto: string;
  peligro?: boolean;
}

export interface ArgsBloquear {
  titulo: string | null;
}

export interface ResumenCopia {
  escribirBaseDeDatos: boolean;
  nombre: string;
  ventas: number;
  textoVentas: string;
  ultimaVenta: string;
  faltas: string[];
}

export interface GeneracionCopia {
  fecha: string;
  anterior: boolean;
  conDiario: boolean;
  hayAnterior: boolean;
}

export interface LecturaCopiaSegura {
  resumen: ResumenCopia | null;
  probarAnterior: boolean;
  ilegible: string;
}

/** The views: they read, and write nothing. */
export interface Vistas {
  estado: { argumentos: SinArgumentos; valor: VistaEstado };
  cabecera: { argumentos: SinArgumentos; valor: VistaCabecera };
  entradasQueSeQuedan: { argumentos: SinArgumentos; valor: unknown[] };
  tiposDeTienda: { argumentos: SinArgumentos; valor: TipoDeTienda[] };
  formularioAlta: { argumentos: SinArgumentos; valor: FormularioAlta };
  altaDeTienda: { argumentos: ArgsAltaDeTienda; valor: PasoAlta };
  tiendaDeEjemplo: { argumentos: SinArgumentos; valor: Tienda };
  vistaAjustes: { argumentos: ArgsTienda; valor: VistaAjustes };
  elegirTipoDeTienda: { argumentos: ArgsElegirTipo; valor: Tienda };
  panelFacturacion: { argumentos: SinArgumentos; valor: VistaFacturacion };
  comprobarCadenaRegistros: { argumentos: SinArgumentos; valor: ComprobacionCadena };
  exportarRegistros: { argumentos: ArgsPeriodo; valor: ExportacionRegistros };
  declaracionResponsable: { argumentos: SinArgumentos; valor: VistaDeclaracion };
  colaEnvio: { argumentos: SinArgumentos; valor: VistaEnvio };
  turnoEnvio: { argumentos: SinArgumentos; valor: TurnoEnvio };
  vistaCertificado: { argumentos: ArgsCertificado; valor: VistaCertificado };
  remisionesQueSeQuedan: { argumentos: SinArgumentos; valor: unknown[] };
  catalogo: { argumentos: ArgsCatalogo; valor: VistaCatalogo };
  formularioProducto: { argumentos: ArgsFormularioProducto; valor: VistaFormularioProducto };
  pistaMargen: { argumentos: ArgsPistaMargen; valor: PistaMargen | null };
  rejillaVenta: { argumentos: ArgsRejilla; valor: VistaRejilla };
  ticketVenta: { argumentos: ArgsTicket; valor: VistaCarrito };
  vistaCobro: { argumentos: ArgsVistaCobro; valor: VistaCobro };
  ventaMovil: { argumentos: SinArgumentos; valor: VistaVentaMovil };
  vistaRecepcion: { argumentos: ArgsRecepcion; valor: VistaRecepcion };
  sumarRecepcion: { argumentos: ArgsSumarRecepcion; valor: LineaCompra[] };
  vistaRecuento: { argumentos: ArgsRecuento; valor: VistaRecuento };
  listaClientes: { argumentos: ArgsBusqueda; valor: VistaClientes };
  selectorClientes: { argumentos: ArgsBusqueda; valor: VistaSelectorClientes };
  cliente: { argumentos: ArgsId; valor: Cliente | null };
  listaFacturas: { argumentos: ArgsTramo; valor: VistaFacturas };
  ventasPorFacturar: { argumentos: SinArgumentos; valor: VentaPorFacturar[] };
  vistaCaja: { argumentos: ArgsVistaCaja; valor: VistaCaja };
  documentoTicket: { argumentos: ArgsVenta; valor: VistaTicket | null };
  documentoFactura: { argumentos: ArgsFactura; valor: VistaFactura | null };
  dialogoImpresion: { argumentos: ArgsVenta; valor: VistaImpresion | null };
  buscarVenta: { argumentos: ArgsBuscarVenta; valor: VentaBuscada };
  buscarVentas: { argumentos: ArgsBuscarVenta; valor: VentasEncontradas };
  vistaDevolucion: { argumentos: ArgsVistaDevolucion; valor: VistaDevolucion | null };
  documentoAbono: { argumentos: ArgsAbono; valor: VistaTicket | null };
  dialogoAbono: { argumentos: ArgsAbono; valor: VistaImpresion | null };
  leerNumero: { argumentos: ArgsLeerNumero; valor: LecturaNumero };
  porCodigo: { argumentos: ArgsCodigo; valor: Producto | null };
  porId: { argumentos: ArgsId; valor: Producto | null };
  carrito: { argumentos: ArgsCaja; valor: LineaVenta[] };
  nombreCopia: { argumentos: SinArgumentos; valor: string };
}

/** The operations: they change the shop. */
export interface Operaciones {
  usarEntornoDePruebas: { argumentos: ArgsPruebas; valor: null };
  quitarVentasDeEjemplo: { argumentos: SinArgumentos; valor: null };
  empezarEnvio: { argumentos: SinArgumentos; valor: EnvioPreparado };
  terminarEnvio: { argumentos: ArgsTerminarEnvio; valor: null };
  enviarAhora: { argumentos: SinArgumentos; valor: null };
  usarDireccionDeEnvio: { argumentos: ArgsDireccionEnvio; valor: null };
  añadir: { argumentos: ArgsAnadir; valor: null };
  añadirPorCodigo: { argumentos: ArgsAnadirPorCodigo; valor: Producto | null };
  leerCodigo: { argumentos: ArgsAnadirPorCodigo; valor: LecturaCodigo };
  cambiarCantidad: { argumentos: ArgsCambiarCantidad; valor: null };
  quitar: { argumentos: ArgsLinea; valor: null };
  vaciarCarrito: { argumentos: ArgsCaja; valor: null };
  cobrar: { argumentos: ArgsCobrar; valor: RespuestaCobro };
  guardarProducto: { argumentos: ArgsGuardarProducto; valor: Producto };
  guardarCliente: { argumentos: ArgsGuardarCliente; valor: Cliente };
  recibirGenero: { argumentos: ArgsRecibirGenero; valor: Compra };
  ajustarStock: { argumentos: ArgsAjustarStock; valor: null };
  facturarVenta: { argumentos: ArgsFacturarVenta; valor: Factura };
  devolver: { argumentos: ArgsDevolver; valor: RespuestaDevolucion };
  cerrarCaja: { argumentos: ArgsCerrarCaja; valor: null };
  abrirTienda: { argumentos: ArgsAbrirTienda; valor: null };
  guardarTienda: { argumentos: ArgsTienda; valor: null };
  apartarDañados: { argumentos: SinArgumentos; valor: null };
  borrarTodo: { argumentos: SinArgumentos; valor: null };
  aplicarCopia: { argumentos: SinArgumentos; valor: null };
  descartarCopia: { argumentos: SinArgumentos; valor: null };
  avisar: { argumentos: ArgsAvisar; valor: null };
  bloquear: { argumentos: ArgsBloquear; valor: null };
  fallaEscritura: { argumentos: SinArgumentos; valor: null };
}
