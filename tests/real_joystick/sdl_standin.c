// A stand-in libSDL2-2.0.so.0 for the tests against Wine's own winmm. Wine's
// bus driver loads SDL by this name; first on LD_LIBRARY_PATH, this library
// forwards every function to the real SDL (loaded by its full path,
// REAL_SDL_PATH) and, once SDL's joysticks are started, attaches two virtual
// joysticks. Their states come from a small text file named by the
// environment variable JOYDRV_VJOY_STATE, which the tests write: the bus
// driver runs in winedevice.exe, not in the test program.
//
// The file holds one line per joystick, in order:
//   a0 a1 a2 a3 a4 a5 a6 a7 hat buttons
// eight axes (-32768..32767), the hat as SDL's bits (1 up, 2 right, 4 down,
// 8 left) and the buttons as a mask (bit i is button i); axis 4 is the
// stand-in's own (kMovingAxis). A file that cannot be read whole leaves the
// states as they are.
#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

enum {
  kJoysticks = 2,
  kAxes = 8,
  kButtons = 16,
  // An axis that winmm does not show, moved on every update: Wine's bus
  // driver sends a report only when a value changes, and a reader sees
  // centred values until the first one.
  kMovingAxis = 4,
  // How often the state file is read, and how often the unshown axis
  // moves (each move is one report more for every reader), in milliseconds.
  kPollMs = 5,
  kMoveMs = 20,
};

static const char* const kForwardedNames[] = {
#include "forwarded_names.inc"
};

// The real function of each forwarder, in kForwardedNames' order;
// forwarders.S jumps through it.
__attribute__((visibility("hidden"))) void* standin_real[sizeof kForwardedNames /
                                                        sizeof kForwardedNames[0]];

static int (*real_init)(Uint32);
static int (*real_init_subsystem)(Uint32);

// Loads the real library and fills the table before anything can call in.
__attribute__((constructor)) static void load_real_sdl(void) {
  void* real = dlopen(REAL_SDL_PATH, RTLD_NOW | RTLD_LOCAL);
  if (real == NULL) {
    fprintf(stderr, "sdl stand-in: cannot load %s: %s\n", REAL_SDL_PATH, dlerror());
    abort();
  }
  for (size_t i = 0; i < sizeof kForwardedNames / sizeof kForwardedNames[0]; ++i) {
    standin_real[i] = dlsym(real, kForwardedNames[i]);
    if (standin_real[i] == NULL) {
      fprintf(stderr, "sdl stand-in: %s has no %s\n", REAL_SDL_PATH, kForwardedNames[i]);
      abort();
    }
  }
  real_init = (int (*)(Uint32))dlsym(real, "SDL_Init");
  real_init_subsystem = (int (*)(Uint32))dlsym(real, "SDL_InitSubSystem");
  if (real_init == NULL || real_init_subsystem == NULL) {
    fprintf(stderr, "sdl stand-in: %s has no SDL_Init\n", REAL_SDL_PATH);
    abort();
  }
}

struct VirtualState {
  int axes[kAxes];
  int hat;
  unsigned buttons;
};

static SDL_JoystickID instance[kJoysticks];
static int attached;
static Uint32 last_poll;
static Uint32 last_move;
static int moved_up;

// Reads the state file into STATES; returns 0 unless every joystick's line
// was read whole.
static int read_states(struct VirtualState* states) {
  const char* path = getenv("JOYDRV_VJOY_STATE");
  if (path == NULL) return 0;
  FILE* file = fopen(path, "r");
  if (file == NULL) return 0;
  int whole = 1;
  for (int j = 0; j < kJoysticks && whole; ++j) {
    struct VirtualState* s = &states[j];
    whole = fscanf(file, "%d %d %d %d %d %d %d %d %d %u", &s->axes[0], &s->axes[1],
                   &s->axes[2], &s->axes[3], &s->axes[4], &s->axes[5], &s->axes[6],
                   &s->axes[7], &s->hat, &s->buttons) == 10;
  }
  fclose(file);
  return whole;
}

// Sets both virtual joysticks to the state file's states, at most every
// kPollMs, and moves the unshown axis every kMoveMs. SDL calls it from its
// joystick update (on the bus driver's thread) for each opened virtual
// joystick.
static void SDLCALL update_states(void* userdata) {
  (void)userdata;
  const Uint32 now = SDL_GetTicks();
  if (now - last_poll < kPollMs) return;
  last_poll = now;
  struct VirtualState states[kJoysticks];
  const int fresh = read_states(states);
  const int move = now - last_move >= kMoveMs;
  if (move) {
    last_move = now;
    moved_up = !moved_up;
  }
  for (int j = 0; j < kJoysticks; ++j) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance[j]);
    if (joystick == NULL) continue;
    if (fresh) {
      for (int a = 0; a < kAxes; ++a) {
        if (a != kMovingAxis) SDL_JoystickSetVirtualAxis(joystick, a, (Sint16)states[j].axes[a]);
      }
      SDL_JoystickSetVirtualHat(joystick, 0, (Uint8)states[j].hat);
      for (int b = 0; b < kButtons; ++b) {
        SDL_JoystickSetVirtualButton(joystick, b, (Uint8)((states[j].buttons >> b) & 1u));
      }
    }
    if (move) SDL_JoystickSetVirtualAxis(joystick, kMovingAxis, moved_up ? 1000 : -1000);
  }
}

// Attaches the two virtual joysticks once SDL's joysticks are started.
static void attach_joysticks(void) {
  if (attached || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  attached = 1;
  static const char* const names[kJoysticks] = {"joydrv test joystick 0",
                                                "joydrv test joystick 1"};
  for (int j = 0; j < kJoysticks; ++j) {
    SDL_VirtualJoystickDesc desc;
    SDL_memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = kAxes;
    desc.nbuttons = kButtons;
    desc.nhats = 1;
    desc.vendor_id = 0x1209;
    desc.product_id = (Uint16)(0x7000 + j);
    desc.name = names[j];
    desc.Update = update_states;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) {
      fprintf(stderr, "sdl stand-in: cannot attach joystick %d: %s\n", j, SDL_GetError());
      continue;
    }
    instance[j] = SDL_JoystickGetDeviceInstanceID(device);
  }
}

int SDL_Init(Uint32 flags) {
  const int result = real_init(flags);
  if (result == 0) attach_joysticks();
  return result;
}

int SDL_InitSubSystem(Uint32 flags) {
  const int result = real_init_subsystem(flags);
  if (result == 0) attach_joysticks();
  return result;
}
