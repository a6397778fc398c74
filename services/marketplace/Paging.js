// Pages of lists: keyset paging on a sort key that ends in a unique id, so walking the pages returns
// each entry exactly once even while entries are added. Every list's key is [a whole number (a time or
// a catalogue position), an identifier].
//
// The continuation token is opaque to clients and tamper-evident: the key as base64url JSON, a dot, and
// an HMAC-SHA256 (base64url) of the list's name and that text under a server key. A token that a server
// of this data directory did not make for this list, or whose key has the wrong shape, is bad input.
import crypto from 'node:crypto';
import { deriveKey, loadOrCreateSecret } from '../common/secretFile.js';
import { badInput } from './Arguments.js';

export const maxTokenLength = 512;
export const pageTokenSecretFile = 'marketplace-page-tokens.key';

const tokenPattern = /^([A-Za-z0-9_-]{1,400})\.([A-Za-z0-9_-]{43})$/;
const idPattern = /^[0-9A-Za-z_-]{1,64}$/;

const wellFormedKey = (key) =>
  Array.isArray(key) && key.length === 2 && Number.isSafeInteger(key[0]) && key[0] >= 0 && typeof key[1] === 'string' && idPattern.test(key[1]);

export class PageTokens {
  // secret: the server secret (32 bytes) shared by every process serving one database.
  constructor(secret) {
    this.key = deriveKey(secret, 'marketplace page tokens');
  }

  #mac(list, payload) {
    return crypto.createHmac('sha256', this.key).update(`${list}\n${payload}`).digest();
  }

  encode(list, key) {
    const payload = Buffer.from(JSON.stringify(key)).toString('base64url');
    return `${payload}.${this.#mac(list, payload).toString('base64url')}`;
  }

  // The key of the token, or null for a first page (no token or an empty one).
  decode(list, token) {
    if (token === undefined || token === null || token === '') return null;
    const match = typeof token === 'string' && token.length <= maxTokenLength ? tokenPattern.exec(token) : null;
    if (!match) throw badInput('nextToken is not a token of this list');
    const given = Buffer.from(match[2], 'base64url');
    if (!crypto.timingSafeEqual(given, this.#mac(list, match[1]))) throw badInput('nextToken is not a token of this list');
    let key;
    try {
      key = JSON.parse(Buffer.from(match[1], 'base64url').toString('utf8'));
    } catch {
      key = null;
    }
    // Only this server makes tokens, so a bad shape means a changed key or a bug: refuse it all the same.
    if (!wellFormedKey(key)) throw badInput('nextToken is not a token of this list');
    return key;
  }

  // rows were fetched with limit + 1; returns { items, nextToken } with the token absent on the last page.
  page(list, rows, limit, keyOf) {
    const items = rows.slice(0, limit);
    const nextToken = rows.length > limit ? this.encode(list, keyOf(items[items.length - 1])) : null;
    return { items, nextToken };
  }
}

// The page tokens of the servers that share the data directory `dataDir`.
export const pageTokensFor = (dataDir) => new PageTokens(loadOrCreateSecret(dataDir, pageTokenSecretFile));
