// The documents and the dialogs that show and print them, for the screens
// that open them: the counter sale screen and the phone till (after
// `cobrar`), the cash closing (reprints) and the invoices screen.
export { DialogoImpresion, type PropsDialogoImpresion } from './DialogoImpresion';
export { DialogoFactura, type PropsDialogoFactura } from './DialogoFactura';
export { DocumentoTicket, type PropsDocumentoTicket } from './DocumentoTicket';
export { DocumentoFactura, type PropsDocumentoFactura } from './DocumentoFactura';
export { MarcoImpresion, type PropsMarcoImpresion } from './MarcoImpresion';
export { TiraDeBarras, type PropsTiraDeBarras } from './TiraDeBarras';
