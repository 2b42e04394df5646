// Errors in a step or a drawing: caught, and only the first few reported.

const MAX_REPORTS = 5;

let reports = 0;
export function report(e) {
  if (reports < MAX_REPORTS) {
    reports++;
    console.error(e);
  }
}
export function guard(fn) {
  try {
    return fn();
  } catch (e) {
    report(e);
    return undefined;
  }
}
