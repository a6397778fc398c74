// Wires the token pieces for a service: the signing key from the data directory, the issuer, the
// revocation list in storage and the verifier that consults it.
import { Revocations } from './Revocations.js';
import { loadOrCreateSigningKey } from './SigningKey.js';
import { TokenIssuer, TokenVerifier } from './Tokens.js';

export function createTokenService({ config, storage, clock }) {
  const key = loadOrCreateSigningKey(config.dataDir);
  const revocations = new Revocations(storage, clock);
  const issuer = new TokenIssuer({ key, issuer: config.tokenIssuer, clock, accessTokenSeconds: config.accessTokenSeconds });
  const verifier = new TokenVerifier({ key, issuer: config.tokenIssuer, clock, revocations });
  return { key, issuer, verifier, revocations };
}
