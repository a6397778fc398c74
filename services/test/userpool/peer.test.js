// The published JavaScript client of the user pool (amazon-cognito-identity-js) against our stand-in:
// it does its own SRP arithmetic, timestamps and token checks, so none of our code can make this pass.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { AuthenticationDetails, CognitoUser, CognitoUserAttribute, CognitoUserPool } from 'amazon-cognito-identity-js';
import { systemClock } from '../../common/clock.js';
import { startPool, strongPassword } from './poolHarness.js';

let pool;
let userPool;
before(async () => {
  pool = await startPool({ settings: { autoConfirm: true }, clock: systemClock });
  userPool = new CognitoUserPool({ UserPoolId: pool.settings.poolId, ClientId: pool.clientId, endpoint: pool.endpoint });
});
after(() => pool.close());

const promised = (fn) => new Promise((resolve, reject) => fn((error, value) => (error ? reject(error) : resolve(value))));

function signUp(email, password) {
  return promised((done) => userPool.signUp(email, password, [new CognitoUserAttribute({ Name: 'email', Value: email })], null, done));
}

function signIn(email, password) {
  const user = new CognitoUser({ Username: email, Pool: userPool });
  return new Promise((resolve, reject) => {
    user.authenticateUser(new AuthenticationDetails({ Username: email, Password: password }), {
      onSuccess: (session) => resolve({ user, session }),
      onFailure: reject,
      newPasswordRequired: () => reject(new Error('unexpected challenge')),
    });
  });
}

test('the reference client signs up, signs in with SRP, changes the password and signs out everywhere', async () => {
  const email = 'peer@example.com';
  const signedUp = await signUp(email, strongPassword);
  assert.equal(signedUp.userConfirmed, true);

  const { user, session } = await signIn(email, strongPassword);
  assert.ok(session.isValid());
  const access = session.getAccessToken();
  assert.equal(access.decodePayload().sub, signedUp.userSub);
  assert.equal((await pool.context.tokens.verifier.verify(access.getJwtToken())).ok, true);

  const attributes = await promised((done) => user.getUserAttributes(done));
  assert.deepEqual(Object.fromEntries(attributes.map((attribute) => [attribute.getName(), attribute.getValue()])), {
    sub: signedUp.userSub,
    email_verified: 'true',
    email,
  });

  await promised((done) => user.changePassword(strongPassword, 'Changed1Password', done));
  await assert.rejects(signIn(email, strongPassword), { code: 'NotAuthorizedException', message: 'Incorrect username or password.' });

  await new Promise((resolve, reject) => user.globalSignOut({ onSuccess: resolve, onFailure: reject }));
  assert.equal((await pool.context.tokens.verifier.verify(access.getJwtToken())).reason, 'revoked');

  await assert.rejects(promised((done) => user.getUserAttributes(done)), { code: 'NotAuthorizedException', message: 'Access Token has been revoked' });

  const again = await signIn(email, 'Changed1Password');
  assert.ok(again.session.isValid());
});

test('the reference client resets a forgotten password with the mailed code and reads the pool\'s errors', async () => {
  const email = 'peer-reset@example.com';
  await signUp(email, strongPassword);
  await assert.rejects(signUp(email, strongPassword), { code: 'UsernameExistsException' });
  await assert.rejects(signIn('peer-nobody@example.com', strongPassword), { code: 'UserNotFoundException' });

  const user = new CognitoUser({ Username: email, Pool: userPool });
  await new Promise((resolve, reject) =>
    user.forgotPassword({ onSuccess: resolve, onFailure: reject, inputVerificationCode: resolve }),
  );
  const code = await pool.lastCode(email);
  await new Promise((resolve, reject) =>
    user.confirmPassword(code, 'Reset2Password', { onSuccess: resolve, onFailure: reject }),
  );
  assert.ok((await signIn(email, 'Reset2Password')).session.isValid());
});
