// Sign-out everywhere: every token of the user revoked by id; reading the signed-in user with a token.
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
  expectError(assert, await pool.call('GetUser', { AccessToken: first.AccessToken }), 'NotAuthorizedException', 'Access Token has been revoked');

  // Revocation is by token id, not a time cut-off: a sign-in in the same second works.
  const again = (await pool.signIn('leaver@example.com')).body.AuthenticationResult;
  assert.equal((await verifier.verify(again.AccessToken)).ok, true);
});

test('GetUser answers the signed-in user\'s name and attributes, and refuses tokens that are not a live access token', async () => {
  const signedUp = await pool.signUp('Reader@Example.com');
  const tokens = (await pool.signIn('reader@example.com')).body.AuthenticationResult;
  const answer = await pool.call('GetUser', { AccessToken: tokens.AccessToken });
  assert.equal(answer.status, 200);
  assert.deepEqual(answer.body, {
    Username: 'Reader@Example.com',
    UserAttributes: [
      { Name: 'sub', Value: signedUp.body.UserSub },
      { Name: 'email_verified', Value: 'true' },
      { Name: 'email', Value: 'Reader@Example.com' },
    ],
  });
  const refused = [
    ['an id token', { AccessToken: tokens.IdToken }, 'NotAuthorizedException'],
    ['a forged token', { AccessToken: `${tokens.AccessToken.slice(0, -6)}AAAAAA` }, 'NotAuthorizedException'],
    ['no token', {}, 'InvalidParameterException'],
    ['a token of a user not in the pool', { AccessToken: pool.context.tokens.issuer.issue({ subject: 'dev-nobody', username: 'nobody' }).token }, 'UserNotFoundException'],
  ];
  for (const [what, params, type] of refused) {
    const answer = await pool.call('GetUser', params);
    assert.equal(answer.body.__type, type, what);
    expectError(assert, answer, type);
  }
});
