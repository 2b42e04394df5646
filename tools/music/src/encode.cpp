// MP3 through libmp3lame, constant bit rate, with the LAME "Info" header that carries the
// encoder delay and padding, so gapless decoders play exactly the samples we rendered.
#include <lame/lame.h>

#include <algorithm>
#include <stdexcept>

#include "music.hpp"

namespace music {

std::vector<uint8_t> encodeMp3(const Stereo& s, int kbps) {
  lame_t lame = lame_init();
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(lame, kRate);
  lame_set_out_samplerate(lame, kRate);
  lame_set_num_channels(lame, 2);
  lame_set_mode(lame, JOINT_STEREO);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, kbps);
  lame_set_quality(lame, 5);
  lame_set_bWriteVbrTag(lame, 1);
  lame_set_write_id3tag_automatic(lame, 0);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    throw std::runtime_error("lame_init_params failed");
  }
  const int n = static_cast<int>(s.l.size());
  std::vector<uint8_t> out;
  std::vector<uint8_t> buf(1 << 20);
  const int chunk = 1 << 16;
  for (int at = 0; at < n; at += chunk) {
    const int len = std::min(chunk, n - at);
    int got = lame_encode_buffer_ieee_float(lame, s.l.data() + at, s.r.data() + at, len, buf.data(),
                                            static_cast<int>(buf.size()));
    if (got < 0) throw std::runtime_error("lame encode failed");
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  int got = lame_encode_flush(lame, buf.data(), static_cast<int>(buf.size()));
  if (got < 0) throw std::runtime_error("lame flush failed");
  out.insert(out.end(), buf.begin(), buf.begin() + got);
  // The first frame was written as a placeholder; now that the lengths are known, fill it in.
  size_t tag = lame_get_lametag_frame(lame, buf.data(), buf.size());
  if (tag == 0 || tag > out.size()) throw std::runtime_error("no LAME tag frame");
  std::copy(buf.begin(), buf.begin() + static_cast<long>(tag), out.begin());
  lame_close(lame);
  return out;
}

}  // namespace music
