export interface RegistroLeido {
  orden: number;
  tipo: string;
  numero: string;
  huella: string;
  cadena: string;
  anterior: string | null;
}
export declare function revisarCadena(registros: RegistroLeido[]): { roturas: string[]; repetidos: string[] };
