// Settings of the local services: a table of named values, each with a default, read from an optional
// JSON settings file and then from environment variables (the environment wins). Every service reads
// its own table through loadSettings, so a new service adds settings without touching this file.
import fs from 'node:fs';

const parsers = {
  string: (text) => String(text),
  integer: (text) => {
    const value = Number(text);
    if (!Number.isSafeInteger(value)) throw new Error(`not an integer: ${JSON.stringify(text)}`);
    return value;
  },
  number: (text) => {
    const value = Number(text);
    if (!Number.isFinite(value)) throw new Error(`not a number: ${JSON.stringify(text)}`);
    return value;
  },
  boolean: (text) => {
    if (text === true || text === 'true' || text === '1') return true;
    if (text === false || text === 'false' || text === '0') return false;
    throw new Error(`not a boolean: ${JSON.stringify(text)}`);
  },
};

// Reads a settings file: a JSON object whose members are setting names. A missing file is an empty
// one; a damaged file is an error that names the file, so a typo never silently falls back to defaults.
export function readSettingsFile(path) {
  if (!path || !fs.existsSync(path)) return {};
  const text = fs.readFileSync(path, 'utf8');
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    throw new Error(`settings file ${path} is not valid JSON: ${error.message}`);
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) {
    throw new Error(`settings file ${path} must hold a JSON object`);
  }
  return parsed;
}

// table: { name: { env: 'ENV_NAME', type: 'string'|'integer'|'number'|'boolean', default: value } }.
// Returns a frozen object with one member per setting.
export function loadSettings(table, { env = process.env, file = {} } = {}) {
  const settings = {};
  for (const [name, entry] of Object.entries(table)) {
    const parse = parsers[entry.type ?? 'string'];
    if (!parse) throw new Error(`setting ${name} has an unknown type ${entry.type}`);
    let raw = entry.default;
    let source = 'default';
    if (file[name] !== undefined) [raw, source] = [file[name], 'settings file'];
    if (entry.env && env[entry.env] !== undefined && env[entry.env] !== '') {
      [raw, source] = [env[entry.env], entry.env];
    }
    if (raw === undefined || raw === null) {
      settings[name] = raw ?? null;
      continue;
    }
    try {
      settings[name] = parse(raw);
    } catch (error) {
      throw new Error(`setting ${name} (from ${source}): ${error.message}`);
    }
  }
  return Object.freeze(settings);
}

// A copy for logs: values of settings marked secret are replaced, and credentials inside URLs are hidden.
export function redactSettings(table, settings) {
  const shown = {};
  for (const [name, value] of Object.entries(settings)) {
    if (table[name]?.secret && value) shown[name] = '<hidden>';
    else if (typeof value === 'string') shown[name] = value.replace(/\/\/[^/@\s]*@/, '//<hidden>@');
    else shown[name] = value;
  }
  return shown;
}
