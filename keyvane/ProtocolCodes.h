#pragma once
// The command and reply codes of the keyboard's configuration protocol and of
// its boot loader's protocol. The two share numbers with other meanings; the
// link state decides which table a received report belongs to.

#include <cstdint>

// Keyboard, host to keyboard.
constexpr std::uint8_t CMD_GET_VERSION = 1;
constexpr std::uint8_t CMD_READ_HW_CONFIG1 = 4;
constexpr std::uint8_t CMD_READ_HW_CONFIG2 = 5;
constexpr std::uint8_t CMD_WRITE_HW_CONFIG = 6;
constexpr std::uint8_t CMD_READ_FN_LAYER = 10;
constexpr std::uint8_t CMD_FN_LAYER_DATA = 11;
constexpr std::uint8_t CMD_READ_TRIG_LAYER = 12;
constexpr std::uint8_t CMD_TRIG_LAYER_DATA = 13;
constexpr std::uint8_t CMD_READ_LAYER_STATE = 20;
constexpr std::uint8_t CMD_LAYER_STATE_DATA = 21;
constexpr std::uint8_t CMD_READ_MACRO = 25;
constexpr std::uint8_t CMD_MACRO_DATA = 26;
constexpr std::uint8_t CMD_READ_LOCK_KEYS = 27;
constexpr std::uint8_t CMD_LOCK_KEY_DATA = 28;
constexpr std::uint8_t CMD_READ_LIGHTING = 30;
constexpr std::uint8_t CMD_NEXT_EFFECT = 32;
constexpr std::uint8_t CMD_PREV_EFFECT = 33;
constexpr std::uint8_t CMD_SET_EFFECT = 34;
constexpr std::uint8_t CMD_SET_EFFECT_SPEED = 35;
constexpr std::uint8_t CMD_SET_LED_COLOR = 36;
constexpr std::uint8_t CMD_SET_INDICATOR = 37;
constexpr std::uint8_t CMD_SET_EFFECT_PARAM = 38;
constexpr std::uint8_t CMD_SET_POWER_OFF = 39;
constexpr std::uint8_t CMD_WRITE_WS_GROUP = 40;
constexpr std::uint8_t CMD_WRITE_INDICATOR_ACTION = 41;
constexpr std::uint8_t CMD_WRITE_CUSTOM_EFFECTS = 50;
constexpr std::uint8_t CMD_READ_PICTURE = 51;
constexpr std::uint8_t CMD_PICTURE_DATA = 52;
constexpr std::uint8_t CMD_ENTER_BOOT_LOADER = 60;
constexpr std::uint8_t CMD_READ_BUZZER = 70;
constexpr std::uint8_t CMD_WRITE_BUZZER = 71;

// Keyboard, keyboard to host. The block replies reuse the codes of the
// matching writes.
constexpr std::uint8_t CMD_VERSION_DATA = 1;
constexpr std::uint8_t CMD_HW_CONFIG1_DATA = 2;
constexpr std::uint8_t CMD_HW_CONFIG2_DATA = 3;
constexpr std::uint8_t CMD_LIGHTING_DATA = 31;
constexpr std::uint8_t CMD_BUZZER_DATA = 70;

// Boot loader, host to boot loader.
constexpr std::uint8_t BL_CMD_FW_HEADER = 1;
constexpr std::uint8_t BL_CMD_FW_DATA = 2;
constexpr std::uint8_t BL_CMD_GET_VERSION = 3;
constexpr std::uint8_t BL_CMD_START_FIRMWARE = 4;
constexpr std::uint8_t BL_CMD_RESTORE_DEFAULTS = 5;

// Boot loader, boot loader to host.
constexpr std::uint8_t BL_STATUS_1 = 1;
constexpr std::uint8_t BL_STATUS_2 = 2;
constexpr std::uint8_t BL_VERSION_DATA = 3;
constexpr std::uint8_t BL_STATUS_4 = 4;
constexpr std::uint8_t BL_STATUS_5 = 5;
constexpr std::uint8_t BL_STATUS_6 = 6;
constexpr std::uint8_t BL_PROGRESS = 7;
