// The user pool's error answers: a type such as "NotAuthorizedException" and its message, sent as HTTP
// 400 with the type in the body (`__type`) and in the header x-amzn-errortype.
export class UserPoolError extends Error {
  constructor(type, message, status = 400) {
    super(message);
    this.type = type;
    this.status = status;
  }
}

const fail = (type, message) => () => new UserPoolError(type, message);

export const errors = {
  wrongPassword: fail('NotAuthorizedException', 'Incorrect username or password.'),
  attemptsExceeded: fail('NotAuthorizedException', 'Password attempts exceeded'),
  tokenRevoked: fail('NotAuthorizedException', 'Access Token has been revoked'),
  badToken: fail('NotAuthorizedException', 'Invalid Access Token'),
  userNotFound: fail('UserNotFoundException', 'User does not exist.'),
  notConfirmed: fail('UserNotConfirmedException', 'User is not confirmed.'),
  userExists: fail('UsernameExistsException', 'User already exists'),
  codeMismatch: fail('CodeMismatchException', 'Invalid verification code provided, please try again.'),
  codeExpired: fail('ExpiredCodeException', 'Invalid code provided, please request a code again.'),
  limitExceeded: fail('LimitExceededException', 'Attempt limit exceeded, please try after some time.'),
  unknownClient: fail('ResourceNotFoundException', 'User pool client does not exist.'),
  badPassword: (reason) => new UserPoolError('InvalidPasswordException', `Password did not conform with policy: ${reason}`),
  badParameter: (message) => new UserPoolError('InvalidParameterException', message),
  unknownOperation: (name) =>
    new UserPoolError('UnknownOperationException', `Unknown operation ${String(name).replace(/[^\w]/g, '').slice(0, 64)}`),
  serialization: (message) => new UserPoolError('SerializationException', message),
};
