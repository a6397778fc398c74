// The user pool's own secret: 32 random bytes in an owner-only file beside the token signing key, made
// at first start. Two keys are derived from it: one seals the sign-in challenge state into the opaque
// SECRET_BLOCK (AES-256-GCM), so no server secret of a sign-in is kept in storage; the other keys the
// hashes under which confirmation and reset codes are stored.
import crypto from 'node:crypto';
import { deriveKey, loadOrCreateSecret } from '../common/secretFile.js';

export const secretFileName = 'userpool-secret.key';
const maxSealedLength = 4096;

export class PoolSecrets {
  constructor(dataDir) {
    const secret = loadOrCreateSecret(dataDir, secretFileName);
    this.sealKey = deriveKey(secret, 'userpool challenge seal');
    this.codeKey = deriveKey(secret, 'userpool code hash');
  }

  // base64 of nonce | tag | ciphertext of the JSON of `value`.
  seal(value) {
    const nonce = crypto.randomBytes(12);
    const cipher = crypto.createCipheriv('aes-256-gcm', this.sealKey, nonce);
    const body = Buffer.concat([cipher.update(JSON.stringify(value), 'utf8'), cipher.final()]);
    return Buffer.concat([nonce, cipher.getAuthTag(), body]).toString('base64');
  }

  // The sealed value, or null when the text was not sealed by this pool (or was altered).
  unseal(text) {
    if (typeof text !== 'string' || text.length > maxSealedLength) return null;
    const bytes = Buffer.from(text, 'base64');
    if (bytes.length < 29) return null;
    try {
      const decipher = crypto.createDecipheriv('aes-256-gcm', this.sealKey, bytes.subarray(0, 12));
      decipher.setAuthTag(bytes.subarray(12, 28));
      const plain = Buffer.concat([decipher.update(bytes.subarray(28)), decipher.final()]);
      return JSON.parse(plain.toString('utf8'));
    } catch {
      return null;
    }
  }

  codeHash(purpose, sub, code) {
    return crypto.createHmac('sha256', this.codeKey).update(`${purpose}:${sub}:${code}`).digest('hex');
  }
}
