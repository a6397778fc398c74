// Checks of the arguments that reach the marketplace: identifiers, bounded texts, counts and amounts.
// Each check throws a GraphQL error naming the argument, so bad input never reaches the storage.
import { GraphQLError } from 'graphql';
import { maxAmountCents, toCents } from './Money.js';

export const limits = Object.freeze({
  maxPageSize: 100,
  defaultPageSize: 10,
  maxSearchLength: 100,
  maxNameLength: 64,
  maxCount: 1_000_000_000,
  maxQuantity: 1_000_000,
  maxDurationDays: 30,
  maxInventoryDeltas: 200,
});

export function badInput(message) {
  return new GraphQLError(message, { extensions: { code: 'BAD_USER_INPUT' } });
}

const identifierPattern = /^[0-9A-Za-z_-]{1,64}$/;

export function identifier(name, value) {
  if (typeof value !== 'string' || !identifierPattern.test(value)) {
    throw badInput(`${name} must be an identifier of 1 to 64 letters, digits, "-" or "_"`);
  }
  return value;
}

export function text(name, value, maxLength, { optional = false } = {}) {
  if ((value === undefined || value === null) && optional) return '';
  if (typeof value !== 'string' || [...value].length > maxLength || /[\u0000-\u001f\u007f]/.test(value)) {
    throw badInput(`${name} must be a text of at most ${maxLength} characters without control characters`);
  }
  return value;
}

export function pageSize(value) {
  if (value === undefined || value === null) return limits.defaultPageSize;
  return wholeNumber('limit', value, 1, limits.maxPageSize);
}

export function wholeNumber(name, value, min, max) {
  if (!Number.isSafeInteger(value) || value < min || value > max) {
    throw badInput(`${name} must be a whole number from ${min} to ${max}`);
  }
  return value;
}

// A positive, finite amount of balance, returned in cents (rounded to the nearest hundredth).
export function amount(name, value) {
  if (typeof value !== 'number' || !Number.isFinite(value) || value <= 0) {
    throw badInput(`${name} must be a positive amount`);
  }
  const cents = toCents(value);
  if (cents < 1 || cents > maxAmountCents) throw badInput(`${name} must be from 0.01 to ${maxAmountCents / 100}`);
  return cents;
}
