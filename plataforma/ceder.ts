// Giving the page its turn in the middle of a long piece of work.
/**
 * Lets the page handle input and draw before the work goes on. A message
 * to itself: unlike a timer it is not slowed down while the page is hidden,
 * and unlike scheduler.yield() it does not jump ahead of drawing.
 */
export function ceder(): Promise<void> {
  return new Promise((seguir) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      canal.port1.close();
      seguir();
    };
    canal.port2.postMessage(null);
  });
}
