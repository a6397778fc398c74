// The checked-in SRP known-answer table is exactly what amazon-cognito-identity-js computes today.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { knownAnswers } from '../../tools/srp-known-answers.js';

test('the known-answer table matches the reference client', () => {
  const table = JSON.parse(
    fs.readFileSync(new URL('../../../tests/marketplace/accounts/data/SrpKnownAnswers.json', import.meta.url), 'utf8'),
  );
  assert.deepEqual(table.cases, knownAnswers());
  const published = table.cases[0].expected;
  assert.ok(published.x.startsWith('190cd48a339804ad'));
  assert.equal(published.K, 'd96cde6c95dda17175c1293140c5a81f');
  assert.equal(published.signature, 'GmnNxv2crXq27FqfkMUoljLdaW/xzwvherSL/Ul7e+I=');
  assert.equal(table.cases[1].expected.K, '8882c828a5ae0a9f566d2d0fb0fa9277');
});
