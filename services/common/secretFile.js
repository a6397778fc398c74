// Secrets of the services kept in owner-only files beside the token signing key (<dataDir>/keys, 0700):
// 32 random bytes each, made at first start. Processes that share a data directory share the secret;
// two processes starting together settle on one file (the first link wins).
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { ensureDataDir } from './storage/Storage.js';

// Writes `contents` (owner-only) as keysDir/fileName unless that file exists. Two processes racing here
// settle on one file: each writes a draft of its own and links it; the first link wins.
export function createFileOnce(keysDir, fileName, contents) {
  const file = path.join(keysDir, fileName);
  if (fs.existsSync(file)) return file;
  const draft = path.join(keysDir, `.${fileName}.${process.pid}.${crypto.randomUUID()}`);
  fs.writeFileSync(draft, contents, { mode: 0o600, flag: 'wx' });
  try {
    fs.linkSync(draft, file);
  } catch (error) {
    if (error.code !== 'EEXIST') throw error;
  } finally {
    fs.unlinkSync(draft);
  }
  return file;
}

export function loadOrCreateSecret(dataDir, fileName) {
  const keysDir = ensureDataDir(path.join(dataDir, 'keys'));
  const file = createFileOnce(keysDir, fileName, crypto.randomBytes(32));
  if ((fs.statSync(file).mode & 0o077) !== 0) fs.chmodSync(file, 0o600);
  const secret = fs.readFileSync(file);
  if (secret.length !== 32) throw new Error(`${file} is damaged: expected 32 bytes`);
  return secret;
}

// A key for one purpose derived from a secret.
export const deriveKey = (secret, label) => Buffer.from(crypto.hkdfSync('sha256', secret, Buffer.alloc(0), label, 32));
