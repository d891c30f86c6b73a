// soundgen: the game's sounds, synthesised from a recipe table and written as Ogg Vorbis.
//
//   soundgen --recipes sounds.tsv --out DIR [--bank NAME --manifest FILE --clip-prefix PATH]
//
// With --manifest it also writes the bank manifest the audio engine loads: one
// event "Play_<name>" per recipe with its clip, bus (music for BGM_*, sfx
// otherwise), loop flag, volume and length in seconds.
//
// A recipe line is `name<TAB>loop<TAB>bpm<TAB>voices`; voices are separated by ";",
// each is `wave volume note/beats note/beats ...`. A note is a name and octave
// ("C5", "F#4", "Bb3"), "r" for a rest, or a glide "C5>G5". Waves: sine, triangle,
// square, saw, noise, pluck. Every voice starts at 0 and the sound lasts as long
// as its longest voice (plus a short tail unless it loops).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Samples per second. Rendering, the encoder and the manifest's length all divide or multiply by
// this one value, so pitch and duration stay in step when it changes.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pluck };

// A pitch span and a length. A steady note has from equal to to, which lets Render treat it as a
// glide that goes nowhere. Beats turn into seconds only in Synthesise, where the recipe's tempo is
// known.
struct Note {
  double from = 0;  // Hz; 0 is a rest
  double to = 0;
  double beats = 1;
};

struct Voice {
  Wave wave = Wave::Sine;
  double volume = 0.5;
  std::vector<Note> notes;
};

struct Recipe {
  std::string name;
  bool loop = false;
  double bpm = 120;
  std::vector<Voice> voices;
};

// Converts a note name to Hz through its MIDI number, where A4 is 69 and 440 Hz. "C5" gives (5 +
// 1) * 12 + 0 = 72, so 440 * 2^(3/12), about 523.25. Anything but a capital A to G, one optional
// accidental and a single octave digit returns nullopt.
std::optional<double> NoteHz(const std::string& n) {
  // Semitones above C, indexed from 'A'. Octaves start at C, so A and B carry the highest values.
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (n.size() < 2 || n[0] < 'A' || n[0] > 'G') return std::nullopt;
  int semi = kSemis[n[0] - 'A'];
  size_t i = 1;
  // The semitone may leave 0 to 11 here: "Cb4" becomes -1 and ends as MIDI 59, the same pitch as
  // "B3".
  if (n[i] == '#') semi++, i++;
  else if (n[i] == 'b') semi--, i++;
  if (i >= n.size() || !std::isdigit(static_cast<unsigned char>(n[i])) || i + 1 != n.size()) return std::nullopt;
  const int octave = n[i] - '0';
  const int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<Wave> ParseWave(const std::string& w) {
  if (w == "sine") return Wave::Sine;
  if (w == "triangle") return Wave::Triangle;
  if (w == "square") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  if (w == "pluck") return Wave::Pluck;
  return std::nullopt;
}

// Keeps empty pieces between separators but drops one after the last separator, as getline does.
// "a;;b" gives three pieces, "a;" gives one, and an empty string gives none.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  return out;
}

// Fills v from one voice text and stops at the first problem, with the reason in err. The returns
// use the comma operator: err is assigned first, then false is returned. v may be partly filled on
// failure, so the caller must discard it.
bool ParseVoice(const std::string& text, Voice& v, std::string& err) {
  std::istringstream in(text);
  std::string wave, vol, tok;
  if (!(in >> wave >> vol)) return err = "a voice wants a wave and a volume", false;
  auto w = ParseWave(wave);
  if (!w) return err = "unknown wave \"" + wave + "\"", false;
  v.wave = *w;
  char* end = nullptr;
  v.volume = std::strtod(vol.c_str(), &end);
  if (*end || v.volume < 0 || v.volume > 1) return err = "volume must be 0 to 1", false;
  while (in >> tok) {
    const auto slash = tok.find('/');
    if (slash == std::string::npos) return err = "note \"" + tok + "\" has no /beats", false;
    Note n;
    n.beats = std::strtod(tok.c_str() + slash + 1, &end);
    // A non-zero *end means characters were left over, as in "C5/2x". The negated comparison also
    // refuses NaN, and "C5/" converts to 0 and is refused too.
    if (*end || !(n.beats > 0) || n.beats > 64) return err = "bad beats in \"" + tok + "\"", false;
    const std::string pitch = tok.substr(0, slash);
    if (pitch != "r") {
      const auto glide = pitch.find('>');
      // Without a '>' the position is npos, so substr yields the whole pitch and b simply repeats
      // a. "C5>G5" gives about 523.25 and 783.99.
      auto a = NoteHz(pitch.substr(0, glide));
      auto b = glide == std::string::npos ? a : NoteHz(pitch.substr(glide + 1));
      if (!a || !b) return err = "bad note \"" + pitch + "\"", false;
      n.from = *a;
      n.to = *b;
    }
    v.notes.push_back(n);
  }
  if (v.notes.empty()) return err = "a voice without notes", false;
  return true;
}

// One note of one voice into `out` from sample `start`.
void Render(const Voice& v, const Note& n, size_t start, size_t len, std::vector<float>& out, std::mt19937& rng) {
  // A rest keeps its default from of 0 and adds nothing. Leaving here also protects the division
  // by n.from below.
  if (n.from <= 0) return;
  // Both ramps shrink for short notes, to at most a quarter and a third of the length, so they
  // cannot overlap. A 0.12 s note gets 0.008 s of attack and 0.04 s of release.
  const double attack = std::min(0.008, len / double(kRate) / 4);
  const double release = std::min(0.08, len / double(kRate) / 3);
  std::uniform_real_distribution<float> noise(-1.f, 1.f);
  // Karplus-Strong string for plucks.
  std::vector<float> string;
  size_t pos = 0;
  if (v.wave == Wave::Pluck) {
    // The buffer holds one period of the starting pitch, so A4 needs 44100 / 440, about 100
    // samples. Its length stays fixed, which means a pluck ignores the glide target. At least two
    // samples are kept so that each has a distinct neighbour.
    string.resize(std::max<size_t>(2, size_t(kRate / n.from)));
    for (auto& s : string) s = noise(rng);
  }
  double phase = 0;
  for (size_t i = 0; i < len && start + i < out.size(); ++i) {
    const double t = i / double(kRate);
    const double dur = len / double(kRate);
    const double hz = n.from + (n.to - n.from) * (t / dur);
    // Phase is accumulated in cycles, not computed as hz * t, because the frequency changes during
    // a glide and the product would bend the pitch wrongly. Dropping the whole part keeps it from
    // 0 up to 1, the range the wave shapes below expect.
    phase += hz / kRate;
    phase -= std::floor(phase);
    double s = 0;
    switch (v.wave) {
      case Wave::Sine: s = std::sin(2 * kPi * phase); break;
      // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
      case Wave::Triangle: s = 4 * std::abs(phase - 0.5) - 1; break;
      case Wave::Square: s = phase < 0.5 ? 0.6 : -0.6; break;
      case Wave::Saw: s = (2 * phase - 1) * 0.6; break;
      case Wave::Noise: s = noise(rng); break;
      case Wave::Pluck: {
        const size_t next = (pos + 1) % string.size();
        // Averaging neighbours dulls the initial noise on every pass round the buffer, and the
        // factor makes it fade, which is what turns noise into a plucked tone.
        string[pos] = 0.5f * (string[pos] + string[next]) * 0.996f;
        s = string[pos];
        pos = next;
        break;
      }
    }
    double env = 1;
    if (t < attack) env = t / attack;
    else if (t > dur - release) env = std::max(0.0, (dur - t) / release);
    // a gentle decay keeps long notes from droning
    env *= 0.65 + 0.35 * std::exp(-3 * t);
    // Adds instead of assigning, since all voices share this buffer. The sum can pass 1 here;
    // Synthesise scales it afterwards.
    out[start + i] += float(s * env * v.volume);
  }
}

// Sizes the buffer by the longest voice, mixes every note into it, then limits the peak. At 120
// bpm a beat is 0.5 s, so a four-beat looping sound has 88200 samples. A tail on a loop would be
// heard as a gap at each repeat.
std::vector<float> Synthesise(const Recipe& r) {
  const double beat = 60.0 / r.bpm;
  double longest = 0;
  for (const auto& v : r.voices) {
    double total = 0;
    for (const auto& n : v.notes) total += n.beats * beat;
    longest = std::max(longest, total);
  }
  const size_t tail = r.loop ? 0 : size_t(0.1 * kRate);
  std::vector<float> out(size_t(longest * kRate) + tail, 0.f);
  // The fixed seed makes a recipe give the same noise on every run, whatever other recipes the
  // table holds. Voices share the generator, so adding a noise or pluck voice changes the noise of
  // those after it.
  std::mt19937 rng(12345);
  for (const auto& v : r.voices) {
    // The position is kept in seconds and converted afresh per note. Summing the truncated sample
    // lengths instead would let voices drift apart.
    double t = 0;
    for (const auto& n : v.notes) {
      const size_t start = size_t(t * kRate);
      const size_t len = size_t(n.beats * beat * kRate);
      Render(v, n, start, len, out, rng);
      t += n.beats * beat;
    }
  }
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  // Only loud mixes are scaled, and by one factor so the balance between voices holds: a peak of
  // 1.9 halves every sample. Quieter sounds keep their level.
  if (peak > 0.95f)
    for (float& s : out) s *= 0.95f / peak;
  return out;
}

// Encodes mono samples to a temporary file beside the target and renames it once the stream has
// closed without error, so a failed encode leaves an existing file at path as it was.
bool WriteOgg(const std::vector<float>& pcm, const std::filesystem::path& path, std::string& err) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.4f) != 0) {
    vorbis_info_clear(&vi);
    return err = "vorbis encoder refused its settings", false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // Each file carries a single logical stream, so a constant serial number cannot clash and keeps
  // the output repeatable.
  ogg_stream_init(&os, 20191);

  const auto tmp = path.string() + ".tmp";
  std::ofstream f(tmp, std::ios::binary);
  auto put = [&](const ogg_page& og) {
    f.write(reinterpret_cast<const char*>(og.header), og.header_len);
    f.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  ogg_packet h, hc, hcode;
  // Vorbis needs its three header packets first and in this order. The flush below then ends their
  // page, so that audio starts on a new one.
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) put(og);

  size_t at = 0;
  bool eos = false;
  // Feeds up to 4096 samples per turn and drains every finished block before the next. 10000
  // samples go in as 4096, 4096 and 1808, then a turn with n at 0 closes the stream.
  while (!eos) {
    const size_t n = std::min<size_t>(4096, pcm.size() - at);
    if (n == 0) {
      // Writing zero samples tells the encoder that the input has ended, so it releases its last
      // blocks and marks the final packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      std::copy(pcm.begin() + at, pcm.begin() + at + n, buf[0]);
      vorbis_analysis_wrote(&vd, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          put(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Pushes out what is still buffered if no end page came, and guarantees that the loop
    // finishes.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) put(og);
      eos = true;
    }
  }
  // Block and DSP state go before the vorbis_info they were set up from.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  f.close();
  // Tested after close, because buffered data may fail only then. A file that never opened is
  // caught here as well.
  if (!f) return err = "cannot write " + tmp, false;
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) return err = "cannot rename " + tmp + ": " + ec.message(), false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string recipes, out, bank = "Farm_Bank", manifest, clipPrefix = "Audio/Farm";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--recipes") recipes = argv[i + 1];
    else if (a == "--out") out = argv[i + 1];
    else if (a == "--bank") bank = argv[i + 1];
    else if (a == "--manifest") manifest = argv[i + 1];
    else if (a == "--clip-prefix") clipPrefix = argv[i + 1];
  }
  if (recipes.empty() || out.empty()) {
    std::cerr << "usage: soundgen --recipes FILE --out DIR\n";
    return 2;
  }
  std::error_code ec;
  // On some platforms a folder opens as a stream and then yields no lines, which would look like
  // an empty table.
  if (std::filesystem::is_directory(recipes, ec)) {
    std::cerr << "soundgen: " << recipes << " is a folder, not a recipe table\n";
    return 1;
  }
  std::ifstream in(recipes);
  if (!in) {
    std::cerr << "soundgen: cannot read " << recipes << "\n";
    return 1;
  }
  std::vector<Recipe> list;
  std::string line;
  int lineNo = 0;
  // The whole table is parsed before any sound is written, so a bad line stops the run with the
  // output folder untouched.
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    const auto cells = Split(line, '\t');
    std::string err;
    Recipe r;
    if (cells.size() != 4) err = "want name, loop, bpm and voices";
    else {
      r.name = cells[0];
      r.loop = cells[1] == "1";
      // atof gives 0 for text that is not a number, and the range check below refuses that.
      r.bpm = std::atof(cells[2].c_str());
      // The name becomes a file name under the output folder, so path separators and dots are
      // refused.
      if (r.name.empty() || r.name.find_first_of("/\\.") != std::string::npos) err = "bad name";
      else if (!(r.bpm > 0) || r.bpm > 2000) err = "bpm must be above 0";
      for (const auto& vt : Split(cells[3], ';')) {
        // Keeps the first error: one found above or in an earlier voice is not overwritten by a
        // later one.
        if (!err.empty()) break;
        Voice v;
        if (ParseVoice(vt, v, err)) r.voices.push_back(std::move(v));
      }
    }
    if (!err.empty()) {
      std::cerr << "soundgen: " << recipes << ":" << lineNo << ": " << err << "\n";
      return 1;
    }
    list.push_back(std::move(r));
  }
  std::filesystem::create_directories(out, ec);
  std::ostringstream json;
  json << "{\n  \"bank\": \"" << bank << "\",\n  \"events\": {";
  bool first = true;
  for (const auto& r : list) {
    std::string err;
    const std::vector<float> pcm = Synthesise(r);
    if (!WriteOgg(pcm, std::filesystem::path(out) / (r.name + ".ogg"), err)) {
      std::cerr << "soundgen: " << r.name << ": " << err << "\n";
      return 1;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    const bool music = r.name.rfind("BGM_", 0) == 0;
    char seconds[32];
    // Uses the rendered sample count, so the tail is included: one beat at 120 bpm without loop is
    // 26460 samples, written as 0.600.
    std::snprintf(seconds, sizeof seconds, "%.3f", double(pcm.size()) / kRate);
    json << (first ? "" : ",") << "\n    \"Play_" << r.name << "\": {\"clip\": \"" << clipPrefix << "/" << r.name
         << ".ogg\", \"bus\": \"" << (music ? "music" : "sfx") << "\", \"loop\": " << (r.loop ? "true" : "false")
         << ", \"volume\": 1.0, \"duration\": " << seconds << "}";
    first = false;
  }
  json << "\n  }\n}\n";
  // Comes after every clip has been written, so a failed sound leaves the previous manifest in
  // place.
  if (!manifest.empty()) {
    const std::string tmp = manifest + ".tmp";
    std::filesystem::create_directories(std::filesystem::path(manifest).parent_path(), ec);
    {
      // The inner block closes the stream before the rename below.
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      f << json.str();
      if (!f) {
        std::cerr << "soundgen: cannot write " << tmp << "\n";
        return 1;
      }
    }
    std::filesystem::rename(tmp, manifest, ec);
    if (ec) {
      std::cerr << "soundgen: cannot rename " << tmp << ": " << ec.message() << "\n";
      return 1;
    }
  }
  std::cout << "soundgen: " << list.size() << " sounds\n";
  return 0;
}
