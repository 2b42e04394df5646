// Small maths shared by the drawings of several scripts.
export const TAU = Math.PI * 2;
