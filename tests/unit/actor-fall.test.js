'use strict';
// The fall every knocked-down body shares (Actor.fallDown): where it lands, the one landing it makes
// (flag, thump, dust) and the drag on its slide.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight } = require('./fight-kit');

// [case, z, vz, landed already, the step it lands on (0: never in 40 steps)]; with g 0.7 a body
// thrown up at 6.5 from the floor is at 3.8 after 19 steps and below it after 20; dropped from 100
// it is at 4.8 after 17 and below after 18.
const CASES = [
  ['thrown up from the floor', 0, 6.5, false, 20],
  ['dropped from a height', 100, 0, false, 18],
  ['already below the floor', -5, 0, false, 1],
  ['lying on the floor, not yet landed', 0, 0, false, 1],
  ['lying on the floor, landed', 0, 0, true, 0],
];

test('a knocked-down body lands once, on the step it reaches the floor, with one thump and its dust', async () => {
  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  const F = f.dbg.FOE.fall;
  assert.equal(F.g, 0.7, 'the cases above are worked out for this gravity');
  for (const [name, z, vz, landed, at] of CASES) {
    const e = new f.dbg.Zombie('zA', 600, 440);
    Object.assign(e, { z, vz, vx: 6, landed });
    let landings = 0, vxAir = 6;
    for (let step = 1; step <= 40; step++) {
      f.sounds.length = 0;
      const parts = f.WD.parts.length;
      const landsNow = e.fallDown(F);
      if (landsNow) landings++;
      assert.equal(landsNow, step === at, `${name}: lands at step ${at}, not ${step}`);
      assert.equal(f.sounds.filter((s) => s === 'land').length, landsNow ? 1 : 0, `${name}: one thump, at the landing`);
      assert.equal(f.WD.parts.length - parts, landsNow ? F.dust : 0, `${name}: dust at the landing only`);
      assert.equal(e.vy, 0, name);
      vxAir *= F.air;
      if (at && step < at) {
        assert.ok(e.z > 0 && !e.landed, `${name}: in the air at step ${step}`);
        assert.ok(Math.abs(e.vx - vxAir) < 1e-9, `${name}: only air drag at step ${step}`);
      } else {
        assert.equal(e.z, 0, `${name}: on the floor at step ${step}`);
        assert.equal(e.vz, 0, name);
        assert.ok(e.landed, name);
        // on the floor the slide also loses the floor's share, every step
        const onFloor = step - (at || 1) + 1;
        assert.ok(Math.abs(e.vx - vxAir * Math.pow(F.floor, onFloor)) < 1e-9, `${name}: floor drag at step ${step}`);
      }
    }
    assert.equal(landings, at ? 1 : 0, name);
  }
});
