/*
 * Queues jobs that build audio clips and add them to a pack as WAV data. Small recipes such as
 * pop, thud and crackle layer tones, bells and filtered noise with mixInto, and the kFixed table
 * combines them into finished effects. Spoken lines go through speech, which tries an outside
 * speech program first and falls back to synthetic chirps. addSoundJobs does no synthesis itself;
 * a clip is made when its job runs. Noise seeds are constants, so a synthesised effect comes out
 * the same on each run.
 */
#include <cmath>
#include <cstdio>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {
namespace {

float note(int semitonesFromA4) {
  // Twelve semitones double the frequency, so note(3) is 440 * 2^0.25, about 523 Hz. The float
  // divisor matters: in integers 3 / 12 would be 0.
  return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// The pitch falls an octave in 30 ms. With no sustain the level reaches zero after 1 ms of attack
// and 25 ms of decay, so the clip ends in silence and not on a step.
Clip click(float f = 2400.0f) {
  return tone(f, f * 0.5f, 0.03f, Wave::Sine, {0.001f, 0.025f, 0.0f, 0.004f}, 0.6f);
}

// A sine glide carries the pitch and a 15 ms noise burst at the start adds the snap. It rises when
// f0 is below f1 and falls otherwise.
Clip pop(float f0, float f1, float len = 0.08f) {
  Clip c = tone(f0, f1, len, Wave::Sine, {0.002f, len * 0.8f, 0.0f, 0.01f}, 0.7f);
  mixInto(c, noise(0.015f, 3000, 2, {0.001f, 0.012f, 0, 0.002f}, 5), 0.0f, 0.4f);
  return c;
}

// The sine drops from 1.6 times f to f, so a thud at 180 starts at 288 Hz, over noise that lasts
// half as long. Different seeds keep layered thuds from sharing the same noise.
Clip thud(float f, float len, uint32_t seed) {
  Clip c = tone(f * 1.6f, f, len, Wave::Sine, {0.001f, len * 0.9f, 0.0f, 0.01f}, 0.8f);
  mixInto(c, noise(len * 0.5f, 400, 1.5f, {0.001f, len * 0.4f, 0, 0.01f}, seed), 0.0f, 0.6f);
  return c;
}

// The clip starts empty and mixInto grows it, so its length is the last note's start plus len:
// four notes at step 0.08 and len 0.6 give 0.84 s. A step of 0 stacks the notes into a chord, and
// an empty list gives an empty clip.
Clip arpeggio(const std::vector<int>& notes, float step, float len, float gain = 0.35f) {
  Clip c;
  for (size_t i = 0; i < notes.size(); ++i) mixInto(c, bell(note(notes[i]), len, gain), step * i);
  return c;
}

// A steady loop of filtered noise (spray hiss, wind, dryer air).
Clip airLoop(float seconds, float centre, float q, float hum, uint32_t seed, float wobble) {
  // The extra 0.3 s is what makeLoop folds back into the start, which leaves a clip of the
  // requested length. The envelope holds full level throughout, since a fade would be heard at
  // each repeat.
  Clip c = noise(seconds + 0.3f, centre, q, {0.0f, 0.0f, 1.0f, 0.0f}, seed);
  if (hum > 0.0f)
    mixInto(c, tone(hum, hum, seconds + 0.3f, Wave::Saw, {0.0f, 0.0f, 1.0f, 0.0f}, 0.08f), 0.0f);
  // The wobble goes in before the loop is closed, so the crossfade also blends its level across
  // the seam.
  tremolo(c, 2.0f, wobble);
  makeLoop(c, 0.3f);
  return c;
}

// Scatters count short noise grains at random times. One generator picks times and pitches, while
// each grain gets its own seed so that the grains differ.
Clip crackle(float seconds, int count, uint32_t seed) {
  Clip c = silence(seconds);
  Noise n(seed);
  for (int i = 0; i < count; ++i) {
    // Maps -1..1 to 0..1. Holding back 0.03 s lets a 0.02 s grain that starts last still fit, so
    // mixInto does not lengthen the clip.
    float at = (n.next() * 0.5f + 0.5f) * (seconds - 0.03f);
    mixInto(c, noise(0.02f, 2500 + 1500 * n.next(), 3, {0.001f, 0.018f, 0, 0.001f}, seed + i), at,
            0.5f);
  }
  return c;
}

Clip claps(float seconds, int count, uint32_t seed) {
  Clip c = silence(seconds);
  Noise n(seed);
  for (int i = 0; i < count; ++i) {
    // The 0.1 s margin leaves room for a whole 0.05 s clap, so the clip keeps its requested
    // length.
    float at = (n.next() * 0.5f + 0.5f) * (seconds - 0.1f);
    mixInto(c, noise(0.05f, 1400 + 400 * n.next(), 1.2f, {0.001f, 0.04f, 0, 0.005f}, seed + i), at,
            0.35f);
  }
  return c;
}

Clip music() {
  // Eight bars of C, G, Am, F at 120 beats a minute; tails wrap to the start so it loops cleanly.
  const float beat = 0.5f, bar = 4 * beat, total = 8 * bar;
  const int chords[4][3] = {{-9, -5, -2}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}};  // from A4
  // The extra 1.5 s holds notes that ring past the last bar until they are folded back below.
  Clip c = silence(total + 1.5f);
  for (int b = 0; b < 8; ++b) {
    const int* ch = chords[b % 4];
    float t0 = b * bar;
    // The bass plays the chord's root two octaves down and stops at 1.9 s of the 2 s bar, leaving
    // a small gap before the next root.
    mixInto(c,
            tone(note(ch[0] - 24), note(ch[0] - 24), bar * 0.95f, Wave::Sine,
                 {0.01f, 0.3f, 0.6f, 0.2f}, 0.35f),
            t0);
    for (int e = 0; e < 8; ++e) {
      // Climbs the three chord notes, repeats them an octave higher for e = 3 to 5, then returns
      // to the lower two for e = 6 and 7.
      int n = ch[e % 3] + ((e / 3) % 2) * 12;
      mixInto(c, tone(note(n), note(n), 0.3f, Wave::Triangle, {0.003f, 0.25f, 0.0f, 0.04f}, 0.12f),
              t0 + e * beat * 0.5f);
    }
    for (int k = 0; k < 4; ++k)
      mixInto(c, noise(0.05f, 8000, 1.0f, {0.001f, 0.04f, 0, 0.005f}, 900 + b * 4 + k),
              t0 + k * beat + beat * 0.5f, 0.12f);
    const int tune[8] = {7, 5, 3, 2, 3, 5, 7, 10};
    // Odd bars ring one bell on their third beat: bar 1 takes tune[1] = 5 and plays note(17) at 2
    // + 1 = 3 s.
    if (b % 2 == 1) mixInto(c, bell(note(tune[b] + 12), 0.9f, 0.12f), t0 + beat * 2);
  }
  size_t end = static_cast<size_t>(total * kSampleRate);
  // Adds everything past 16 s onto the opening before cutting it off. The last eighth note starts
  // at 15.75 s and lasts 0.3 s, so its final 0.05 s sounds at the start of the loop.
  for (size_t i = end; i < c.size(); ++i) c[i - end] += c[i];
  c.resize(end);
  return c;
}

struct Fixed {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  Clip (*make)();
};

// In SoundEnum order: the clip at position k of the folder is SoundEnum k.
const Fixed kFixed[] = {
    {"AuctionHammer",
     [] {
       Clip c = thud(180, 0.25f, 1);
       mixInto(c, thud(160, 0.3f, 2), 0.18f);
       return c;
     }},
    {"BGM", music},
    {"Propylene",
     [] {
       Clip c = noise(0.5f, 500, 2, {0.05f, 0.4f, 0, 0.05f}, 3);
       // Applied before the pop is mixed in, so the pop keeps a steady level.
       tremolo(c, 9, 0.6f);
       mixInto(c, pop(300, 600, 0.1f), 0.3f, 0.5f);
       return c;
     }},
    {"WipeStain",
     [] {
       Clip c = noise(0.45f, 1800, 1.2f, {0.08f, 0.3f, 0, 0.07f}, 4);
       mixInto(c, noise(0.35f, 1200, 1.2f, {0.05f, 0.25f, 0, 0.05f}, 5), 0.35f);
       return c;
     }},
    {"Dryer", [] { return airLoop(2.0f, 900, 0.7f, 110, 6, 0.05f); }},
    {"GetHammer",
     [] {
       return arpeggio({3, 7, 10, 15}, 0.08f, 0.6f);
     }},
    {"Bubble", [] { return pop(900, 280); }},
    {"Coin1",
     [] {
       Clip c = bell(note(22), 0.5f, 0.35f);
       mixInto(c, bell(note(27), 0.6f, 0.3f), 0.07f);
       return c;
     }},
    {"Coin",
     [] {
       Clip c;
       for (int i = 0; i < 6; ++i) mixInto(c, bell(note(22 + (i % 3) * 5), 0.4f, 0.25f), i * 0.07f);
       return c;
     }},
    {"BrokenEgg",
     [] {
       Clip c = crackle(0.35f, 14, 7);
       mixInto(c, thud(220, 0.12f, 8), 0.0f, 0.6f);
       return c;
     }},
    {"Click", [] { return click(); }},
    {"Drip",
     [] {
       return tone(500, 1400, 0.09f, Wave::Sine, {0.002f, 0.08f, 0, 0.01f}, 0.6f);
     }},
    {"PhaseEnds",
     [] {
       return arpeggio({3, 7, 10, 15, 19}, 0.07f, 0.8f);
     }},
    {"GetThrough",
     [] {
       Clip c = noise(0.6f, 1500, 0.8f, {0.3f, 0.3f, 0, 0.05f}, 9, 0.3f);
       // Step 0 sounds the three bells together as a chord, just after the noise has swelled to
       // its peak at 0.3 s.
       mixInto(c, arpeggio({3, 7, 10}, 0.0f, 1.0f, 0.25f), 0.35f);
       return c;
     }},
    {"HomingHammer",
     [] {
       Clip c = thud(150, 0.2f, 10);
       mixInto(c, bell(note(15), 0.6f, 0.3f), 0.12f);
       return c;
     }},
    {"Clap", [] { return claps(1.6f, 40, 11); }},
    {"Cheer",
     [] {
       Clip c = noise(2.0f, 900, 1.5f, {0.3f, 1.2f, 0.0f, 0.4f}, 12, 0.4f);
       mixInto(c, tone(note(-5), note(2), 1.2f, Wave::Saw, {0.2f, 0.8f, 0, 0.2f}, 0.05f), 0.1f);
       mixInto(c, tone(note(0), note(7), 1.2f, Wave::Saw, {0.2f, 0.8f, 0, 0.2f}, 0.05f), 0.2f);
       mixInto(c, claps(2.0f, 30, 13), 0.0f);
       // Runs last so that it softens the noise, the voices and the claps alike.
       lowpass(c, 5000);
       return c;
     }},
    {"Stir",
     [] {
       Clip c = airLoop(1.5f, 350, 1.5f, 0, 14, 0.5f);
       return c;
     }},
    {"Footstep", [] { return thud(90, 0.12f, 15); }},
    {"Glue",
     [] {
       Clip c = airLoop(1.2f, 450, 3.0f, 0, 16, 0.7f);
       return c;
     }},
    {"Screenshot",
     [] {
       Clip c = click(1800);
       mixInto(c, noise(0.12f, 4000, 1, {0.002f, 0.1f, 0, 0.01f}, 17, 0.4f), 0.02f);
       mixInto(c, click(1400), 0.12f);
       return c;
     }},
    {"Fireworks",
     [] {
       // The whistle climbs for 0.6 s, the thud lands as it ends, and the crackle follows at 0.75
       // s. Changing the whistle's length means moving the other two.
       Clip c = tone(600, 2200, 0.6f, Wave::Sine, {0.05f, 0.5f, 0, 0.05f}, 0.15f);
       mixInto(c, thud(70, 0.6f, 18), 0.6f);
       mixInto(c, crackle(1.0f, 40, 19), 0.75f, 0.7f);
       return c;
     }},
    {"Mark", [] { return airLoop(1.0f, 3200, 4.0f, 0, 20, 0.4f); }},
    {"Spray",
     [] {
       Clip c = airLoop(1.5f, 6500, 0.6f, 0, 21, 0.04f);
       highpass(c, 2500);
       normalize(c, 0.5f);
       return c;
     }},
    {"Slider", [] { return click(3200); }},
    {"KnockEgg", [] { return thud(400, 0.08f, 22); }},
    {"Toggle",
     [] {
       Clip c = tone(880, 880, 0.06f, Wave::Sine, {0.002f, 0.05f, 0, 0.01f});
       mixInto(c, tone(1320, 1320, 0.08f, Wave::Sine, {0.002f, 0.07f, 0, 0.01f}), 0.06f);
       return c;
     }},
    {"Random",
     [] {
       Clip c;
       float t = 0.0f;
       for (int i = 0; i < 18; ++i) {
         mixInto(c, click(2000 + 300 * (i % 3)), t);
         // Each gap is 12 ms longer than the one before, from 0.05 s upwards, so the clicks slow
         // down like a wheel coming to rest; the last starts at about 2.48 s.
         t += 0.05f + 0.012f * i;
       }
       return c;
     }},
    {"FanWind",
     [] {
       Clip c = airLoop(2.0f, 500, 0.5f, 0, 23, 0.25f);
       lowpass(c, 1500);
       normalize(c, 0.6f);
       return c;
     }},
    {"Win",
     [] {
       Clip c;
       const int tune[] = {-9, -5, -2, 3, -2, 3};
       const float at[] = {0, 0.15f, 0.3f, 0.45f, 0.75f, 0.9f};
       for (int i = 0; i < 6; ++i)
         mixInto(c,
                 tone(note(tune[i]), note(tune[i]), i == 5 ? 0.9f : 0.3f, Wave::Square,
                      {0.01f, 0.2f, 0.5f, 0.1f}, 0.18f),
                 at[i]);
       mixInto(c, claps(1.5f, 25, 24), 0.5f, 0.7f);
       return c;
     }},
    {"Tear",
     [] {
       Clip c = crackle(0.5f, 60, 25);
       mixInto(c, noise(0.5f, 2000, 1, {0.05f, 0.4f, 0, 0.05f}, 26, 0.3f), 0.0f);
       return c;
     }},
    {"PutUp", [] { return pop(300, 900, 0.12f); }},
    {"Stickers",
     [] {
       Clip c = noise(0.12f, 2500, 1, {0.005f, 0.1f, 0, 0.01f}, 27, 0.4f);
       mixInto(c, pop(500, 250, 0.06f), 0.1f);
       return c;
     }},
    {"Star",
     [] {
       Clip c = bell(note(27), 0.8f, 0.3f);
       mixInto(c, bell(note(34), 0.8f, 0.2f), 0.05f);
       return c;
     }},
    {"DrippingColor",
     [] {
       Clip c;
       for (int i = 0; i < 4; ++i)
         mixInto(c, tone(450 + 60 * i, 1300, 0.09f, Wave::Sine, {0.002f, 0.08f, 0, 0.01f}, 0.5f),
                 i * 0.22f);
       return c;
     }},
};

// Customer lines; names are the sex tag, "_" and the phrase ("Sighed" carries no tag).
struct Line {
  // Becomes part of both the pack path and the scratch file name, so it must be unique within the
  // table.
  const char* phrase;
  const char* text;
};
const Line kLines[] = {
    {"DIY1", "Hi! Could you decorate a phone case for me?"},
    {"DIY2", "Hello! I would love a pretty flat case."},
    {"DIY3", "Hey there! Can you make me a cute phone grip?"},
    {"VIP1", "I am a very important customer. Make it extra special!"},
    {"VIP2", "Only the best for me, please. I will pay well!"},
    {"VIP3", "Surprise me with something amazing!"},
    {"Clean1", "Oh no, my case is so dirty. Can you clean it?"},
    {"Clean2", "I spilled paint all over my case! Help!"},
    {"Clean3", "Please make my old case shine again."},
    {"Thank", "Thank you so much! I love it!"},
    {"Vomit", "Eww! Yuck!"},
    {"Auction1", "I bid two hundred coins!"},
    {"Auction2", "I will pay more than that!"},
    {"Auction3", "That beauty must be mine!"},
    {"Auction4", "Here is my offer!"},
    {"Auction5", "The highest bid is mine!"},
};
const char* const kPraise[] = {"Great!", "Awesome!", "Amazing!", "Perfect!"};

struct Voice {
  const char* tag;
  const char* espeak;
  int pitch;
  float chirpHz;
};
// The praise clips pick the second entry by index, so reordering the voices changes who speaks
// them.
const Voice kVoices[] = {{"M", "en-us+m3", 40, 150.0f}, {"F", "en-us+f3", 60, 260.0f}};

// An empty clip from speak means that it failed. chirp gives a sound even for text without vowels,
// so callers get a clip either way, brought to the same peak.
Clip speech(const std::string& text, const Voice& v, const std::string& scratch) {
  Clip c = speak(text, v.espeak, v.pitch, scratch);
  if (c.empty()) c = chirp(text, v.chirpHz);
  normalize(c, 0.8f);
  return c;
}

// speak writes this file and deletes it after reading, so two jobs must not share a name or one
// could remove the other's sound.
std::string scratchFile(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".wav";
}

}  // namespace

void addSoundJobs(std::vector<Job>& jobs, const std::string& scratch) {
  for (const Voice& v : kVoices) {
    for (const Line& l : kLines) {
      std::string path = std::string("Audio/TalkAudio/") + v.tag + "/" + v.tag + "_" + l.phrase;
      // The job runs after this function has returned. Holding l and v by reference works because
      // they refer to namespace-level tables; path and scratch are locals or parameters and are
      // copied.
      jobs.push_back(
          {path, [path, &l, &v, scratch](Pack& p) {
             p.addAudio(path, encodeWav(speech(
                                  l.text, v, scratchFile(scratch, std::string(v.tag) + l.phrase))));
           }});
    }
    // The pack name has no tag after the folder, but the scratch name keeps it because both voices
    // speak this line.
    std::string sighed = std::string("Audio/TalkAudio/") + v.tag + "/Sighed";
    jobs.push_back({sighed, [sighed, &v, scratch](Pack& p) {
                      p.addAudio(sighed, encodeWav(speech(
                                             "Oh well... maybe next time.", v,
                                             scratchFile(scratch, std::string(v.tag) + "Sighed"))));
                    }});
  }
  for (int i = 0; i < int(std::size(kPraise)); ++i) {
    std::string path = numbered("Audio/FontAudio/Font", i + 1);
    jobs.push_back({path, [path, i, scratch](Pack& p) {
                      Clip c = speech(kPraise[i], kVoices[1],
                                      scratchFile(scratch, "Praise" + std::to_string(i)));
                      // The bell rises two semitones per praise word, from note(15) to note(21).
                      // Adding it can push the peak above 0.8, hence the second normalize.
                      mixInto(c, bell(note(15 + 2 * i), 0.7f, 0.15f), 0.0f);
                      normalize(c, 0.8f);
                      p.addAudio(path, encodeWav(c));
                    }});
  }
  for (int k = 0; k < int(std::size(kFixed)); ++k) {
    char name[64];
    // The table index becomes a two-digit prefix, as in 01_BGM, so inserting an entry renames all
    // those after it. The buffer leaves 44 characters for the name; a longer one would be cut.
    std::snprintf(name, sizeof name, "Audio/FixeAudio/%02d_%s", k, kFixed[k].name);
    std::string path = name;
    jobs.push_back({path, [path, k](Pack& p) {
                      Clip c = kFixed[k].make();
                      // Index 1 is BGM, kept quieter than the effects; moving it in the table
                      // means changing this test. Since the final peak is set here, gains inside a
                      // recipe decide just the balance between its parts.
                      normalize(c, k == 1 ? 0.6f : 0.85f);
                      p.addAudio(path, encodeWav(c));
                    }});
  }
}

}  // namespace assetgen
