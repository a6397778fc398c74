// Identifiers: ULIDs (26 characters of Crockford base32: 10 of time, then 16 random), so records made
// later sort later. Within one process the ids are strictly increasing: an id made in the same
// millisecond as the previous one (or when the clock stepped back) continues from it.
import crypto from 'node:crypto';

const alphabet = '0123456789ABCDEFGHJKMNPQRSTVWXYZ';
let lastTime = -1;
let lastRandom = [];

function timePart(ms) {
  let text = '';
  let rest = ms;
  for (let i = 0; i < 10; i++) {
    text = alphabet[rest % 32] + text;
    rest = Math.floor(rest / 32);
  }
  return text;
}

function increment(digits) {
  const next = [...digits];
  for (let i = next.length - 1; i >= 0; i--) {
    if (next[i] < 31) {
      next[i]++;
      return next;
    }
    next[i] = 0;
  }
  return next; // 2^80 ids in one millisecond: wraps, never reached
}

export function ulid(nowMs = Date.now()) {
  if (nowMs <= lastTime) {
    lastRandom = increment(lastRandom);
  } else {
    lastTime = nowMs;
    lastRandom = [...crypto.randomBytes(16)].map((byte) => byte % 32);
    lastRandom[0] &= 0x0f; // leave room to count up within the millisecond
  }
  return timePart(lastTime) + lastRandom.map((digit) => alphabet[digit]).join('');
}
