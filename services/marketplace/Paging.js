// Pages of lists: keyset paging on a sort key that ends in a unique id, so walking the pages returns
// each entry exactly once even while entries are added. The continuation token is the last entry's sort
// key, base64url-encoded JSON; a token that does not decode to such a key is bad input.
import { badInput } from './Arguments.js';

export const maxTokenLength = 512;

export function encodeToken(key) {
  return Buffer.from(JSON.stringify(key)).toString('base64url');
}

// Returns the key array of the token (of the given length, made of strings and safe integers), or null
// for a first page (no token or an empty one).
export function decodeToken(token, keyLength) {
  if (token === undefined || token === null || token === '') return null;
  if (typeof token !== 'string' || token.length > maxTokenLength || !/^[A-Za-z0-9_-]+$/.test(token)) {
    throw badInput('nextToken is not a token of this list');
  }
  let key;
  try {
    key = JSON.parse(Buffer.from(token, 'base64url').toString('utf8'));
  } catch {
    throw badInput('nextToken is not a token of this list');
  }
  const wellFormed =
    Array.isArray(key) &&
    key.length === keyLength &&
    key.every((part) => (typeof part === 'string' && part.length <= 64) || Number.isSafeInteger(part));
  if (!wellFormed) throw badInput('nextToken is not a token of this list');
  return key;
}

// rows were fetched with limit + 1; returns { items, nextToken } with the token absent on the last page.
export function pageOf(rows, limit, keyOf) {
  const items = rows.slice(0, limit);
  const nextToken = rows.length > limit ? encodeToken(keyOf(items[items.length - 1])) : null;
  return { items, nextToken };
}
