// Particles handed to the caller's list: the world's particle record, drawn behind the characters.
export function emit(parts, x, y, vx, vy, g, life, c, s) {
  parts.push({ x, y, vx, vy, g, life, c, s, bg: true });
}
