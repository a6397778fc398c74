// The RS256 signing key of the services' tokens: an RSA key pair made at first start and kept as a PEM
// file with owner-only permissions in the data directory. Processes that share the data directory share
// the key; two processes starting together settle on one file (the first link wins).
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { createFileOnce } from '../secretFile.js';
import { ensureDataDir } from '../storage/Storage.js';

export const signingKeyFileName = 'token-signing-key.pem';

function keyFromPem(pem) {
  const privateKey = crypto.createPrivateKey(pem);
  if (privateKey.asymmetricKeyType !== 'rsa') throw new Error('the token signing key is not an RSA key');
  const publicKey = crypto.createPublicKey(privateKey);
  const der = publicKey.export({ type: 'spki', format: 'der' });
  const kid = crypto.createHash('sha256').update(der).digest('base64url').slice(0, 16);
  return { privateKey, publicKey, kid };
}

function readKeyFile(file) {
  const stat = fs.statSync(file);
  if ((stat.mode & 0o077) !== 0) fs.chmodSync(file, 0o600);
  return keyFromPem(fs.readFileSync(file, 'utf8'));
}

// Returns { privateKey, publicKey, kid } (node:crypto KeyObjects), making the key when none exists.
export function loadOrCreateSigningKey(dataDir) {
  const keysDir = ensureDataDir(path.join(dataDir, 'keys'));
  const file = path.join(keysDir, signingKeyFileName);
  if (fs.existsSync(file)) return readKeyFile(file);

  const { privateKey } = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
  return readKeyFile(createFileOnce(keysDir, signingKeyFileName, privateKey.export({ type: 'pkcs8', format: 'pem' })));
}
