// The run record: one run at a time, shared by the run's modules.
export const S = { R: null };
