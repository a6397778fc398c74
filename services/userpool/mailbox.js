// Development delivery of confirmation and reset codes: each message goes to the service log and to a
// bounded in-memory mailbox that the loopback-only page GET /mailbox shows. Nothing is e-mailed.
export function maskedDestination(email) {
  const [local = '', domain = ''] = String(email).split('@');
  return `${local.slice(0, 1)}***@${domain.slice(0, 1)}***`;
}

export class Mailbox {
  constructor({ size, log, clock }) {
    this.size = size;
    this.log = log;
    this.clock = clock;
    this.messages = [];
  }

  // purpose: "sign-up" | "password reset".
  deliver({ to, purpose, code }) {
    const message = { to, purpose, code, sentAt: new Date(this.clock.now()).toISOString() };
    this.messages.push(message);
    if (this.messages.length > this.size) this.messages.shift();
    this.log(`userpool: ${purpose} code for ${maskedDestination(to)}: ${code} (development mailbox)`);
    return { AttributeName: 'email', DeliveryMedium: 'EMAIL', Destination: maskedDestination(to) };
  }

  // Newest first; only those to `to` (compared without case) when given.
  list(to) {
    const wanted = to?.toLowerCase();
    return this.messages.filter((message) => !wanted || message.to.toLowerCase() === wanted).reverse();
  }
}
