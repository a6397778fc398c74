// Amounts of balance: kept as whole hundredths (cents) so sums never drift, shown as decimal numbers.
// The house fee is a fraction of a sale price, rounded to the nearest hundredth.
export const maxAmountCents = 100_000_000_000; // one billion

export const toCents = (amount) => Math.round(amount * 100);
export const toAmount = (cents) => cents / 100;

// Decimal text of an amount without trailing zeros ("12.5", "95", "0.15").
export const amountText = (cents) => String(toAmount(cents));

export function feeCents(priceCents, feeRate) {
  return Math.round(priceCents * feeRate);
}
