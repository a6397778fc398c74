// Checks on the members of an operation's request: each names the member it refuses.
import { errors } from './errors.js';

export function text(params, name, { max = 256, optional = false } = {}) {
  const value = params[name];
  if (value === undefined || value === null) {
    if (optional) return undefined;
    throw errors.badParameter(`Missing required parameter ${name}`);
  }
  if (typeof value !== 'string' || value.length === 0 || value.length > max) {
    throw errors.badParameter(`Invalid value for parameter ${name}`);
  }
  return value;
}

export function object(params, name) {
  const value = params[name];
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw errors.badParameter(`Missing required parameter ${name}`);
  }
  return value;
}

// A user name is compared without regard to case.
export const usernameKey = (username) => username.normalize('NFC').toLowerCase();

const emailPattern = /^[^\s@]{1,64}@[^\s@]{1,255}$/;

// The e-mail of a new user: its "email" attribute, else the user name when it is an address.
export function emailOf(username, attributes) {
  if (attributes !== undefined && !Array.isArray(attributes)) throw errors.badParameter('Invalid value for parameter UserAttributes');
  const attribute = (attributes ?? []).find((entry) => entry?.Name === 'email');
  const email = attribute ? attribute.Value : username;
  if (typeof email !== 'string' || !emailPattern.test(email)) {
    throw errors.badParameter('Attributes did not conform to the schema: email: The attribute is required and must be an e-mail address');
  }
  return email;
}
