// Services of other scripts, reached through their globals: present only once their script has loaded.
// Pure helpers like these may be bundled into any script.

// The service object, or null while its script is missing.
export const svc = (name) => {
  const s = typeof window !== 'undefined' ? window[name] : undefined;
  return s && typeof s === 'object' ? s : null;
};

// The service is there; with fn, it also has that function.
export const has = (name, fn) => {
  const s = svc(name);
  if (!s) return false;
  return fn === undefined || typeof s[fn] === 'function';
};

// Calls a service's function when it is there; undefined otherwise.
export const call = (name, fn, ...args) => {
  const s = svc(name);
  if (s && typeof s[fn] === 'function') return s[fn](...args);
  return undefined;
};
