// Server-side SRP against the known answers, and the strict claim timestamp.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { claimSignature, k, makeVerifier, N, padHex, parseHex, serverPublic, serverSessionKey } from '../../userpool/srp.js';
import { formatTimestamp, parseTimestamp } from '../../userpool/timestamp.js';

const table = JSON.parse(
  fs.readFileSync(new URL('../../../tests/marketplace/accounts/data/SrpKnownAnswers.json', import.meta.url), 'utf8'),
).cases;

test('k is the hash of the minimally padded N and g', () => {
  assert.equal(k.toString(16), '538282c4354742d7cbbde2359fcf67f9f5b3a6b08791e5011b43b8a5b66d9ee6');
  assert.equal(padHex(N).length, 770);
});

test('PAD is the minimal two\'s-complement hex', () => {
  for (const [value, padded] of [[0n, '00'], [0x7fn, '7f'], [0x80n, '0080'], [0x123n, '0123']]) {
    assert.equal(padHex(value), padded);
  }
});

for (const entry of table.filter((c) => c.b)) {
  test(`server side of the known answers: ${entry.name}`, () => {
    const { b, B } = serverPublic(entry.expected.v, BigInt(`0x${entry.b}`));
    assert.equal(B.toString(16), entry.expected.B);
    const key = serverSessionKey({ A: BigInt(`0x${entry.expected.A}`), B, b, verifierHex: entry.expected.v });
    assert.equal(key.toString('hex'), entry.expected.K);
    const signature = claimSignature(key, entry.poolName, entry.userIdForSrp, entry.secretBlock, entry.timestamp);
    assert.equal(signature.toString('base64'), entry.expected.signature);
  });
}

test('the server refuses A = 0 mod N and reads hex strictly', () => {
  const { salt, verifier } = makeVerifier('Local1', 'user', 'Passw0rdX');
  assert.match(salt, /^[0-9a-f]+$/);
  const { b, B } = serverPublic(verifier);
  assert.equal(serverSessionKey({ A: 0n, B, b, verifierHex: verifier }), null);
  assert.equal(serverSessionKey({ A: N * 2n, B, b, verifierHex: verifier }), null);
  for (const bad of ['', 'xyz', '0x12', ' 12', 'f'.repeat(1025), 12, null]) assert.equal(parseHex(bad), null);
  assert.equal(parseHex('AbC'), 0xabcn);
});

test('timestamps are formatted and parsed in the strict claim form', () => {
  const ms = Date.UTC(2018, 6, 10, 10, 1, 0);
  assert.equal(formatTimestamp(ms), 'Tue Jul 10 10:01:00 UTC 2018');
  assert.equal(parseTimestamp('Tue Jul 10 10:01:00 UTC 2018'), ms);
  assert.equal(formatTimestamp(Date.UTC(2026, 0, 3, 4, 5, 6)), 'Sat Jan 3 04:05:06 UTC 2026');
  for (const bad of ['Tue Jul 10 10:01:00 UTC 2018 ', 'Wed Jul 10 10:01:00 UTC 2018', 'Sat Jan 03 04:05:06 UTC 2026',
    'Tue Jul 10 10:01 UTC 2018', 'Tue Jul 32 10:01:00 UTC 2018', 'tue jul 10 10:01:00 utc 2018', 42]) {
    assert.equal(parseTimestamp(bad), null, String(bad));
  }
});
