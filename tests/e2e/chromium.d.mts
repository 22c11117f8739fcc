export declare const opcionesChromium: { executablePath: string; args: string[] };
