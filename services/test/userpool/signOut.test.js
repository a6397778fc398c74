// Sign-out everywhere: every token of the user revoked by id.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expectError, startPool } from './poolHarness.js';

let pool;
before(async () => {
  pool = await startPool({ settings: { autoConfirm: true } });
});
after(() => pool.close());

test('signing out everywhere revokes every token of the user by id, and only that user\'s', async () => {
  await pool.signUp('leaver@example.com');
  await pool.signUp('stayer@example.com');
  const first = (await pool.signIn('leaver@example.com')).body.AuthenticationResult;
  const second = (await pool.signIn('leaver@example.com')).body.AuthenticationResult;
  const other = (await pool.signIn('stayer@example.com')).body.AuthenticationResult;

  assert.equal((await pool.call('GlobalSignOut', { AccessToken: second.AccessToken })).status, 200);
  const { verifier } = pool.context.tokens;
  for (const token of [first.AccessToken, second.AccessToken]) {
    assert.deepEqual(await verifier.verify(token), { ok: false, reason: 'revoked' });
  }
  assert.equal((await verifier.verify(first.IdToken, { tokenUse: 'id' })).reason, 'revoked');
  assert.equal((await verifier.verify(other.AccessToken)).ok, true);
  expectError(assert, await pool.call('GlobalSignOut', { AccessToken: first.AccessToken }), 'NotAuthorizedException', 'Access Token has been revoked');
  expectError(assert, await pool.call('ChangePassword', { AccessToken: first.AccessToken, PreviousPassword: 'x', ProposedPassword: 'y' }),
    'NotAuthorizedException', 'Access Token has been revoked');

  // Revocation is by token id, not a time cut-off: a sign-in in the same second works.
  const again = (await pool.signIn('leaver@example.com')).body.AuthenticationResult;
  assert.equal((await verifier.verify(again.AccessToken)).ok, true);
});
