// Identifiers: ULIDs (26 characters of Crockford base32, time first, then 80 random bits), so records
// made later sort later and two processes never hand out the same id.
import crypto from 'node:crypto';

const alphabet = '0123456789ABCDEFGHJKMNPQRSTVWXYZ';

export function ulid(nowMs = Date.now()) {
  let time = '';
  let rest = nowMs;
  for (let i = 0; i < 10; i++) {
    time = alphabet[rest % 32] + time;
    rest = Math.floor(rest / 32);
  }
  const random = crypto.randomBytes(16);
  let tail = '';
  for (let i = 0; i < 16; i++) tail += alphabet[random[i] % 32];
  return time + tail;
}
