/*
 * Drives the three switches and the close button of the settings page. start reads the saved
 * values and makes the images match them; from then on a tap flips what the image shows, updates
 * the page's own number and tells the sound, music or vibration side. Sound and music are stored
 * from here, while a vibration change is handed to VibrationControl.
 */
#include "game/shop/SetUpCanvas.h"

#include "game/content/SoundController.h"
#include "game/content/SoundDotDie.h"
#include "game/content/VibrationControl.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/core/UIController.h"
#include "game/shop/ShopSound.h"
#include "game/shop/ShowHide.h"

namespace game {
namespace {

// The image on screen decides, so a tap flips what the player sees; the saved number counts only
// when the content has no image.
bool showsOn(const engine::Ref<engine::GameObject>& image, int32_t saved) {
  return image ? image->activeSelf() : saved == 1;
}

}  // namespace

void SetUpCanvas::start() {
  vibrate = QXLocalStorage::getIntItem(SaveKeys::vibrate);
  sound = QXLocalStorage::getIntItem(SaveKeys::sound);
  music = QXLocalStorage::getIntItem(SaveKeys::music);
  setShown(vibrateImage, vibrate != 0);
  setShown(soundImage, sound != 0);
  setShown(musicImage, music != 0);
  if (offButton) offButton->onClick.addListener([this] { Off(); }, life());
  if (vibrateButton) vibrateButton->onClick.addListener([this] { OffVibration(); }, life());
  if (soundButton) soundButton->onClick.addListener([this] { OffSound(); }, life());
  if (musicButton) musicButton->onClick.addListener([this] { OffMusic(); }, life());
}

void SetUpCanvas::OffVibration() {
  playShopSound(SoundEnum::Click);
  // A hidden image reads as off, so the tap gives true: the image appears and vibrate becomes 1.
  const bool on = !showsOn(vibrateImage, vibrate);
  setShown(vibrateImage, on);
  vibrate = on;
  if (on)
    VibrationControl::Instance()->OpenVibrate();
  else
    VibrationControl::Instance()->StopVibrate();
}

void SetUpCanvas::OffSound() {
  const bool on = !showsOn(soundImage, sound);
  sound = on;
  QXLocalStorage::setIntItem(SaveKeys::sound.name, sound);
  setShown(soundImage, on);
  if (!on) {
    if (SoundDotDie::HasInstance()) SoundDotDie::Instance()->StopSound();
    return;
  }
  // Effects come back first, so that the switch's own click is heard.
  if (SoundDotDie::HasInstance()) SoundDotDie::Instance()->ResumeSound();
  playShopSound(SoundEnum::Click);
}

void SetUpCanvas::OffMusic() {
  playShopSound(SoundEnum::Click);
  const bool on = !showsOn(musicImage, music);
  music = on;
  // Stored before the controller is looked for, so the choice is kept even when there is no
  // SoundController to act on it.
  QXLocalStorage::setIntItem(SaveKeys::music.name, music);
  setShown(musicImage, on);
  if (!SoundController::HasInstance()) return;
  if (on)
    SoundController::Instance()->PlayMusic();
  else
    SoundController::Instance()->StopMusic();
}

void SetUpCanvas::Off() {
  playShopSound(SoundEnum::Click);
  if (UIController::HasInstance()) UIController::Instance()->OffPages(PagesEnum::SetUpCanvas);
}

}  // namespace game
