// Instants and dates as the agency writes them, in Spain's peninsular time
// (the zone of the agency's servers and of the shop): "2027-01-15T10:00:00+01:00"
// and "15-01-2027".

const formato = new Intl.DateTimeFormat('en-GB', {
  timeZone: 'Europe/Madrid',
  hourCycle: 'h23',
  year: 'numeric',
  month: '2-digit',
  day: '2-digit',
  hour: '2-digit',
  minute: '2-digit',
  second: '2-digit',
});

function partes(fecha) {
  const p = Object.fromEntries(formato.formatToParts(fecha).map(({ type, value }) => [type, value]));
  const comoUtc = Date.UTC(+p.year, +p.month - 1, +p.day, +p.hour, +p.minute, +p.second);
  const desfase = Math.round((comoUtc - Math.floor(fecha.getTime() / 1000) * 1000) / 60000);
  return { ...p, desfase };
}

/** "AAAA-MM-DDThh:mm:ss±hh:mm" of the instant, whole seconds, peninsular time. */
export function horaMadrid(fecha = new Date()) {
  const p = partes(fecha);
  const d = Math.abs(p.desfase);
  const dos = (n) => String(n).padStart(2, '0');
  const huso = `${p.desfase < 0 ? '-' : '+'}${dos(Math.floor(d / 60))}:${dos(d % 60)}`;
  return `${p.year}-${p.month}-${p.day}T${p.hour}:${p.minute}:${p.second}${huso}`;
}

/** "DD-MM-AAAA" of the instant's peninsular date. */
export function fechaMadrid(fecha = new Date()) {
  const p = partes(fecha);
  return `${p.day}-${p.month}-${p.year}`;
}
