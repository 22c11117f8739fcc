import type { Page } from 'playwright-core';
export declare function llenar(
  pagina: Page,
  productos: number,
  ventas: number,
  opciones?: { clientes?: number; facturas?: number; registros?: boolean },
): Promise<void>;
export declare function llenarEnLaPagina(
  tamanos: [productos: number, ventas: number, clientes: number, facturas: number, registros?: boolean],
): Promise<void>;
