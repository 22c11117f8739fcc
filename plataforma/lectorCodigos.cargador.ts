// The fallback reader's loader: ZXing-C++ built for the web, behind the
// BarcodeDetector interface. Only lectorCodigos.ts imports it, and only on
// demand, so the build keeps it in a file of its own that is fetched the
// first time a scanner opens where the web view has no detector.
export { BarcodeDetector, prepareZXingModule, purgeZXingModule } from 'barcode-detector/ponyfill';
