// The password policy of the pool: a minimum length and the kinds of characters required, as settings.
import { errors } from './errors.js';

// Throws InvalidPasswordException naming the first rule the password breaks.
export function checkPassword(password, settings) {
  if ([...password].length < settings.passwordMinLength) throw errors.badPassword('Password not long enough');
  if (settings.passwordRequireUppercase && !/\p{Lu}/u.test(password)) {
    throw errors.badPassword('Password must have uppercase characters');
  }
  if (settings.passwordRequireLowercase && !/\p{Ll}/u.test(password)) {
    throw errors.badPassword('Password must have lowercase characters');
  }
  if (settings.passwordRequireNumbers && !/[0-9]/.test(password)) {
    throw errors.badPassword('Password must have numeric characters');
  }
  if (settings.passwordRequireSymbols && !/[\^$*.[\]{}()?"!@#%&/\\,><':;|_~`=+-]/.test(password)) {
    throw errors.badPassword('Password must have symbol characters');
  }
}
