// Server side of the user pool's SRP-6a, on native BigInt: the 3072-bit group with g = 2, the verifier
// made at sign-up (only salt and verifier are kept, never the password), the server's public value B and
// the session key both sides derive. The byte forms and hashes match the client (PAD = minimal
// two's-complement hex, SHA-256, HKDF with "Caldera Derived Key").
import crypto from 'node:crypto';

const primeHex =
  'FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD' +
  'EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED' +
  'EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3DC2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F' +
  '83655D23DCA3AD961C62F356208552BB9ED529077096966D670C354E4ABC9804F1746C08CA18217C32905E462E36CE3B' +
  'E39E772C180E86039B2783A2EC07A28FB5C55DF06F4C52C9DE2BCBF6955817183995497CEA956AE515D2261898FA0510' +
  '15728E5A8AAAC42DAD33170D04507A33A85521ABDF1CBA64ECFB850458DBEF0A8AEA71575D060C7DB3970F85A6E1E4C7' +
  'ABF5AE8CDB0933D71E8C94E04A25619DCEE3D2261AD2EE6BF12FFA06D98A0864D87602733EC86A64521F2B18177B200C' +
  'BBE117577A615D6C770988C0BAD946E208E24FA074E5AB3143DB5BFCE0FD108E4B82D120A93AD2CAFFFFFFFFFFFFFFFF';

export const N = BigInt(`0x${primeHex}`);
export const g = 2n;
// A public value longer than N's hex (768 digits) plus a little slack is refused before any arithmetic.
export const maxPublicHexLength = 1024;

export const toHex = (value) => value.toString(16);

// PAD(v): even-length hex, with "00" in front when the first digit is 8-f.
export function padHex(value) {
  let hex = value.toString(16);
  if (hex.length % 2) hex = `0${hex}`;
  if (/^[89a-f]/.test(hex)) hex = `00${hex}`;
  return hex;
}

const sha256 = (buffer) => crypto.createHash('sha256').update(buffer).digest();
const hashOfHex = (hex) => sha256(Buffer.from(hex, 'hex'));
const bigFrom = (buffer) => BigInt(`0x${buffer.toString('hex') || '0'}`);

export const k = bigFrom(hashOfHex(padHex(N) + padHex(g)));

export function modPow(base, exponent, modulus) {
  let result = 1n;
  let b = ((base % modulus) + modulus) % modulus;
  let e = exponent;
  while (e > 0n) {
    if (e & 1n) result = (result * b) % modulus;
    b = (b * b) % modulus;
    e >>= 1n;
  }
  return result;
}

// Reads a hex number as sent by a client (either case); nothing for anything else.
export function parseHex(text, maxLength = maxPublicHexLength) {
  if (typeof text !== 'string' || text.length === 0 || text.length > maxLength || !/^[0-9a-fA-F]+$/.test(text)) {
    return null;
  }
  return BigInt(`0x${text}`);
}

export function passwordHash(saltHex, poolName, userIdForSrp, password) {
  const inner = sha256(Buffer.from(`${poolName}${userIdForSrp}:${password}`, 'utf8')).toString('hex');
  return bigFrom(hashOfHex(padHex(BigInt(`0x${saltHex}`)) + inner));
}

// The record kept for a user: a fresh 16-byte salt and the verifier v = g^x mod N, both as hex.
export function makeVerifier(poolName, userIdForSrp, password) {
  const salt = padHex(bigFrom(crypto.randomBytes(16)));
  const verifier = toHex(modPow(g, passwordHash(salt, poolName, userIdForSrp, password), N));
  return { salt, verifier };
}

// The server's side of one sign-in: a secret b (128 random bytes unless given) and B = (k*v + g^b) mod N.
export function serverPublic(verifierHex, secretB = bigFrom(crypto.randomBytes(128))) {
  const v = BigInt(`0x${verifierHex}`);
  return { b: secretB, B: (k * v + modPow(g, secretB, N)) % N };
}

// The session key the client derives too, or null when A is unusable (A mod N = 0, or u = 0).
export function serverSessionKey({ A, B, b, verifierHex }) {
  if (A % N === 0n) return null;
  const u = bigFrom(hashOfHex(padHex(A) + padHex(B)));
  if (u === 0n) return null;
  const v = BigInt(`0x${verifierHex}`);
  const S = modPow((A * modPow(v, u, N)) % N, b, N);
  const prk = crypto.createHmac('sha256', Buffer.from(padHex(u), 'hex')).update(Buffer.from(padHex(S), 'hex')).digest();
  const info = Buffer.concat([Buffer.from('Caldera Derived Key', 'utf8'), Buffer.from([1])]);
  return crypto.createHmac('sha256', prk).update(info).digest().subarray(0, 16);
}

// The claim signature the client must send: base64(HMAC(K, poolName | userIdForSrp | secretBlock | timestamp)).
export function claimSignature(key, poolName, userIdForSrp, secretBlockBase64, timestamp) {
  return crypto
    .createHmac('sha256', key)
    .update(
      Buffer.concat([
        Buffer.from(poolName, 'utf8'),
        Buffer.from(userIdForSrp, 'utf8'),
        Buffer.from(secretBlockBase64, 'base64'),
        Buffer.from(timestamp, 'utf8'),
      ]),
    )
    .digest();
}
