// RS256 JSON Web Tokens for the services, with node:crypto only. The issuer signs tokens that carry the
// subject, user name, issue and expiry times and a unique id; the verifier checks the header, signature,
// issuer, token use and times, then asks the revocation list. Verification returns a result, never
// throws, so a hostile token is just a refusal.
import crypto from 'node:crypto';

const maxTokenLength = 8192;
// Tokens whose signature and claims checked out, kept so that a client presenting its token again
// costs no RSA verification. The times and the revocation list are still checked at every call.
const verifiedCacheSize = 4096;
const verifiedCacheTokenLength = 2048;
const segmentPattern = /^[A-Za-z0-9_-]+$/;

const encodeJson = (value) => Buffer.from(JSON.stringify(value)).toString('base64url');

export class TokenIssuer {
  constructor({ key, issuer, clock, accessTokenSeconds = 3600 }) {
    Object.assign(this, { key, issuer, clock, accessTokenSeconds });
  }

  // Returns { token, claims }. tokenUse is "access" or "id"; claims adds members (e.g. email, scope).
  issue({ subject, username, tokenUse = 'access', lifetimeSeconds = this.accessTokenSeconds, claims = {} }) {
    if (typeof subject !== 'string' || !subject) throw new Error('a token needs a subject');
    const iat = Math.floor(this.clock.now() / 1000);
    const body = {
      ...claims,
      sub: subject,
      iss: this.issuer,
      token_use: tokenUse,
      username,
      iat,
      auth_time: claims.auth_time ?? iat,
      exp: iat + lifetimeSeconds,
      jti: crypto.randomUUID(),
    };
    const signingInput = `${encodeJson({ alg: 'RS256', typ: 'JWT', kid: this.key.kid })}.${encodeJson(body)}`;
    const signature = crypto.sign('sha256', Buffer.from(signingInput), this.key.privateKey).toString('base64url');
    return { token: `${signingInput}.${signature}`, claims: body };
  }
}

function decodeSegment(segment) {
  const value = JSON.parse(Buffer.from(segment, 'base64url').toString('utf8'));
  if (value === null || typeof value !== 'object' || Array.isArray(value)) throw new Error('not an object');
  return value;
}

export class TokenVerifier {
  // revocations: an object with isRevoked(claims) (see Revocations.js); leewaySeconds: how far in the future an
  // issue time may lie (another process's clock).
  constructor({ key, issuer, clock, revocations, leewaySeconds = 30 }) {
    Object.assign(this, { key, issuer, clock, revocations, leewaySeconds });
    this.verified = new Map();
  }

  // Resolves to { ok: true, claims } or { ok: false, reason } with reason one of "missing",
  // "malformed", "signature", "issuer", "use", "expired", "future" (issued
  // later than now allows), "revoked". checkRevocation: false leaves the revocation list to the caller
  // (who asks it in a query of its own, see revocationColumns).
  async verify(token, { tokenUse = 'access', checkRevocation = true } = {}) {
    if (typeof token !== 'string' || token.length === 0) return { ok: false, reason: 'missing' };
    let claims = this.verified.get(token);
    if (claims) {
      if (claims.token_use !== tokenUse) return { ok: false, reason: 'use' };
    } else {
      const checked = this.#check(token, tokenUse);
      if (!checked.ok) return checked;
      claims = Object.freeze(checked.claims);
      if (token.length > verifiedCacheTokenLength) return this.#timely(claims, checkRevocation);
      if (this.verified.size >= verifiedCacheSize) this.verified.delete(this.verified.keys().next().value);
      this.verified.set(token, claims);
    }
    if (claims.exp <= this.clock.now() / 1000) this.verified.delete(token);
    return this.#timely(claims, checkRevocation);
  }

  // The checks of a well-signed token that depend on the time and on the revocation list.
  async #timely(claims, checkRevocation) {
    const nowSeconds = this.clock.now() / 1000;
    if (claims.exp <= nowSeconds) return { ok: false, reason: 'expired' };
    if (claims.iat > nowSeconds + this.leewaySeconds) return { ok: false, reason: 'future' };
    if (checkRevocation && this.revocations && (await this.revocations.isRevoked(claims))) return { ok: false, reason: 'revoked' };
    return { ok: true, claims };
  }

  // The checks that depend on the token alone: form, signature, issuer, use and claim types.
  #check(token, tokenUse) {
    const parts = token.length <= maxTokenLength ? token.split('.') : [];
    if (parts.length !== 3 || !parts.every((part) => segmentPattern.test(part))) {
      return { ok: false, reason: 'malformed' };
    }
    let header;
    let claims;
    try {
      header = decodeSegment(parts[0]);
      claims = decodeSegment(parts[1]);
    } catch {
      return { ok: false, reason: 'malformed' };
    }
    if (header.alg !== 'RS256' || header.kid !== this.key.kid) return { ok: false, reason: 'signature' };
    const signed = crypto.verify(
      'sha256',
      Buffer.from(`${parts[0]}.${parts[1]}`),
      this.key.publicKey,
      Buffer.from(parts[2], 'base64url'),
    );
    if (!signed) return { ok: false, reason: 'signature' };
    if (claims.iss !== this.issuer) return { ok: false, reason: 'issuer' };
    if (claims.token_use !== tokenUse) return { ok: false, reason: 'use' };
    const fieldsWellFormed =
      typeof claims.sub === 'string' &&
      claims.sub.length > 0 &&
      typeof claims.jti === 'string' &&
      Number.isSafeInteger(claims.exp) &&
      Number.isSafeInteger(claims.iat);
    if (!fieldsWellFormed) return { ok: false, reason: 'malformed' };
    return { ok: true, claims };
  }
}
