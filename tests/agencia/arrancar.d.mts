import type { ChildProcess } from 'node:child_process';

export declare const RUTA: string;

export type NombrePaso =
  | 'correcto'
  | 'parcial'
  | 'aceptadoConErrores'
  | 'incorrecto'
  | 'espera'
  | 'falloServidor'
  | 'falloCliente'
  | 'sinRespuesta'
  | 'cerrar';

export type Paso =
  NombrePaso | { paso: NombrePaso; segundos?: number; lineas?: number[]; codigo?: number; descripcion?: string };

export interface IdFactura {
  idEmisorFactura: string;
  numSerieFactura: string;
  fechaExpedicionFactura: string;
}

export interface RegistroVisto {
  tipo: 'Alta' | 'Anulacion';
  idFactura: IdFactura;
  huella: string;
  subsanacion: string | null;
  rechazoPrevio: string | null;
  primerRegistro: boolean;
  anterior: (IdFactura & { huella: string }) | null;
  instalacion: string;
  fechaHoraHusoGenRegistro: string;
  /** Seconds from its generation to its arrival. */
  retraso: number | null;
  estado: 'Correcto' | 'AceptadoConErrores' | 'Incorrecto' | null;
  codigo: number | null;
  descripcion: string | null;
  fallos: string[];
}

export interface MensajeRecibido {
  n: number;
  hora: string;
  certificado: string | null;
  paso: { paso: NombrePaso } & Record<string, unknown>;
  incidencia: 'S' | 'N' | null;
  cabecera: { nif: string; nombreRazon: string } | null;
  respuesta:
    | { http: 200; estadoEnvio: string; csv: string | null; tiempoEsperaEnvio: number; retenida?: number | null }
    | { http: 500; fallo: string; texto: string }
    | { cerrada: true }
    | null;
  fallos: string[];
  registros: RegistroVisto[];
  xml?: string;
}

export interface Cadena {
  nif: string;
  registros: { idFactura: IdFactura; tipo: string; huella: string; subsanacion: string | null; estado: string }[];
  roturas: string[];
  duplicados: number;
}

export interface OpcionesAgencia {
  dir?: string;
  puerto?: number;
  control?: number;
  clave?: string;
  nif?: string;
  razon?: string;
  margen?: number;
  registro?: boolean;
}

export interface Agencia {
  https: number;
  control: number;
  dir: string;
  ca: string;
  p12: string;
  clave: string;
  nif: string;
  proceso: ChildProcess;
  fichero(nombre: string): string;
  guion(pasos: Paso | Paso[]): Promise<{ pendientes: number }>;
  recibidos(conXml?: boolean): Promise<MensajeRecibido[]>;
  cadena(): Promise<Record<string, Cadena>>;
  reiniciar(): Promise<object>;
  parar(): Promise<{ https: number; abierto: boolean }>;
  arrancar(): Promise<{ https: number; abierto: boolean }>;
  cerrar(): Promise<void>;
}

export declare function arrancarAgencia(opciones?: OpcionesAgencia): Promise<Agencia>;
