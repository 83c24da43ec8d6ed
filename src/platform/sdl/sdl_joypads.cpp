#include "platform/sdl/sdl_joypads.h"

#include <string>

#include "platform/log.h"
#include "platform/sdl/pad_reading.h"

namespace kit {

namespace {

// Controller buttons in kit button order: PAD_BUTTON_1 is A, PAD_BUTTON_10 the
// right stick press. Triggers past half way add the shoulders (pad_reading.h).
//   1 A   2 B   3 X   4 Y   5 left shoulder   6 right shoulder
//   7 back   8 start   9 left stick   10 right stick
constexpr SDL_GameControllerButton kButtonOrder[PAD_BUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

// Model and, where the system knows them, serial number or device path: what
// tells a controller coming back from another one of the same model.
std::string ControllerIdentity(SDL_GameController* controller) {
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid,
                            sizeof guid);
  std::string identity = guid;
  const char* serial = SDL_GameControllerGetSerial(controller);
  const char* path = SDL_GameControllerPath(controller);
  if (serial && *serial) {
    identity += "/serial:";
    identity += serial;
  } else if (path && *path) {
    identity += "/path:";
    identity += path;
  }
  return identity;
}

bool Pressed(SDL_GameController* controller, SDL_GameControllerButton button) {
  return SDL_GameControllerGetButton(controller, button) != 0;
}

PadReading ReadController(SDL_GameController* controller) {
  PadReading reading;
  reading.leftX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  reading.leftY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
  reading.leftTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  reading.rightTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  reading.dpadUp = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_UP);
  reading.dpadDown = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  reading.dpadLeft = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  reading.dpadRight = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
    reading.buttons[i] = Pressed(controller, kButtonOrder[i]);
  return reading;
}

}  // namespace

void SdlJoypads::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) Add(event.cdevice.which);
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) Remove(event.cdevice.which);
}

uint32_t SdlJoypads::Bits(int slot) const {
  if (slot < 0 || slot >= PadSlots::kSlotCount || !controllers_[slot]) return 0;
  return PadBitsFromReading(ReadController(controllers_[slot]));
}

void SdlJoypads::CloseAll() {
  for (SDL_GameController*& controller : controllers_) {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
  }
  slots_ = PadSlots();
}

void SdlJoypads::Add(int deviceIndex) {
  // SDL announces the controllers present at start as additions too; one
  // may come twice.
  if (SlotOfInstance(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    LogLine("A joypad could not be opened: %s", SDL_GetError());
    return;
  }
  const int slot = slots_.Attach(ControllerIdentity(controller));
  if (slot < 0) {
    SDL_GameControllerClose(controller);
    return;
  }
  controllers_[slot] = controller;
}

void SdlJoypads::Remove(SDL_JoystickID instance) {
  const int slot = SlotOfInstance(instance);
  if (slot < 0) return;
  SDL_GameControllerClose(controllers_[slot]);
  controllers_[slot] = nullptr;
  slots_.Detach(slot);
}

int SdlJoypads::SlotOfInstance(SDL_JoystickID instance) const {
  if (instance < 0) return -1;
  for (int slot = 0; slot < PadSlots::kSlotCount; ++slot) {
    SDL_GameController* controller = controllers_[slot];
    if (controller &&
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == instance) {
      return slot;
    }
  }
  return -1;
}

}  // namespace kit
