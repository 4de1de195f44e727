// The indicator groups on the switch-LED tab (right of the colour and effect
// groups) and the indicator-action groups on the WS2812 tab (below the
// WS2812 groups), side by side in the order CAPS, SCROLL, NUM.
#include "MainForm.h"

namespace {

// Joins a designed name and its number, e.g. ("GroupBox", 5) gives "GroupBox5", so each control
// gets back the name the design gave it.
std::string Numbered(const char* name, int number) {
    return name + std::to_string(number);
}

}  // namespace

// Builds one group per indicator on TabSheet10, 268 px apart from x = 456 (CAPS 456, SCROLL 724,
// NUM 992), each 264 wide so neighbours keep a 4 px gap, and binds its handlers.
void TMainForm::CreateIndicatorGroups() {
    // The designed names, by indicator.
    const struct {
        // The numbers appended to each control's designed name follow no stride (SCROLL's apply
        // button is Button29 while CAPS's is Button30), so they are listed rather than computed.
        int Group, On, SwitchLed, Ws2812, Follow, FirstEffect, Label, Choose, Apply;
        const char* Caption;
    } names[indicator::kCount] = {
        {5, 1, 1, 2, 4, 3, 11, 27, 30, "CAPS指示灯"},
        {6, 2, 11, 12, 5, 7, 12, 28, 29, "SCROLL指示灯"},
        {7, 3, 17, 18, 6, 13, 13, 31, 32, "NUM指示灯"},
    };
    // Per-indicator handlers, indexed by i in the same CAPS, SCROLL, NUM order as names; the other
    // controls share one handler each and are told apart by Tag.
    const TNotifyEvent follow[indicator::kCount] = {Bind(this, &TMainForm::CheckBox4Click),
                                                    Bind(this, &TMainForm::CheckBox5Click),
                                                    Bind(this, &TMainForm::CheckBox6Click)};
    const TNotifyEvent choose[indicator::kCount] = {Bind(this, &TMainForm::Button27Click),
                                                    Bind(this, &TMainForm::Button28Click),
                                                    Bind(this, &TMainForm::Button31Click)};
    const TNotifyEvent apply[indicator::kCount] = {Bind(this, &TMainForm::Button30Click),
                                                   Bind(this, &TMainForm::Button29Click),
                                                   Bind(this, &TMainForm::Button32Click)};
    for (int i = 0; i < indicator::kCount; ++i) {
        IndicatorControls& c = Indicators.at(static_cast<std::size_t>(i));
        const auto& n = names[i];
        c.Group = NewControl<TGroupBox>(TabSheet10, Numbered("GroupBox", n.Group), 456 + 268 * i, 8,
                                        264, 330, n.Caption);
        // The enable box and the two source radios sit on their own borderless panel, so the
        // source choice is kept apart from the effect radios placed straight in the group.
        c.SourcePanel =
            NewControl<TPanel>(c.Group, Numbered("IndicatorSourcePanel", i), 8, 20, 248, 68);
        c.SourcePanel->SetBevelOuter(bvNone);
        c.On =
            NewControl<TCheckBox>(c.SourcePanel, Numbered("CheckBox", n.On), 6, 2, 236, 20, "启用");
        c.SwitchLed = NewControl<TRadioButton>(c.SourcePanel, Numbered("RadioButton", n.SwitchLed),
                                               6, 24, 236, 20, "轴灯");
        c.Ws2812 = NewControl<TRadioButton>(c.SourcePanel, Numbered("RadioButton", n.Ws2812), 6, 46,
                                            236, 20, "WS2812灯珠");
        c.Follow = NewControl<TCheckBox>(c.Group, Numbered("CheckBox", n.Follow), 14, 96, 242, 20,
                                         "跟随背光灯效");
        // Effect radios stack 22 px apart from y = 122 and take consecutive names from
        // FirstEffect, e.g. CAPS gets RadioButton3, RadioButton4 and on.
        for (int e = 0; e < indicator::kEffects; ++e) {
            c.Effects.at(static_cast<std::size_t>(e)) = NewControl<TRadioButton>(
                c.Group, Numbered("RadioButton", n.FirstEffect + e), 14, 122 + 22 * e, 242, 20);
        }
        // The swatch names run Image1 to Image3 by i + 1 rather than from the name table.
        c.Swatch = NewControl<TImage>(c.Group, Numbered("Image", i + 1), 14, 214, 49, 30);
        c.LedLabel =
            NewControl<TLabel>(c.Group, Numbered("Label", n.Label), 72, 221, 184, 16, "轴灯");
        c.Choose = NewControl<TButton>(c.Group, Numbered("Button", n.Choose), 14, 254, 236, 28,
                                       "选择灯珠");
        c.Apply =
            NewControl<TButton>(c.Group, Numbered("Button", n.Apply), 14, 288, 236, 28, "应用");

        // Tag carries the indicator index 0..2 so shared handlers such as CheckBox1Click or
        // Image1Click know which group fired; the source panel is left untagged and the effect
        // radios are tagged below.
        for (TControl* control :
             std::initializer_list<TControl*>{c.Group, c.On, c.SwitchLed, c.Ws2812, c.Follow,
                                              c.Swatch, c.LedLabel, c.Choose, c.Apply}) {
            control->SetTag(i);
        }
        // The design's choices, before the handlers are bound: the labels
        // keep their design text until a record is shown.
        c.SwitchLed->SetChecked(true);
        c.Effects[0]->SetChecked(true);
        for (TRadioButton* effect : c.Effects) {
            effect->SetTag(i);
            // Every effect radio of every group shares IndicatorEffectClick and carries its
            // group's Tag.
            effect->OnClick = Bind(this, &TMainForm::IndicatorEffectClick);
        }
        c.On->OnClick = Bind(this, &TMainForm::CheckBox1Click);
        c.SwitchLed->OnClick = Bind(this, &TMainForm::IndicatorModeSelectClick);
        c.Ws2812->OnClick = Bind(this, &TMainForm::IndicatorModeSelectClick);
        c.Follow->OnClick = follow[i];
        c.Swatch->OnClick = Bind(this, &TMainForm::Image1Click);
        c.Choose->OnClick = choose[i];
        c.Apply->OnClick = apply[i];
    }
}

// Builds the three action groups on TabSheet11 at y = 296, 416 px apart from x = 8, each 408 wide;
// labels and panels step by two so lit and dark pairs interleave: CAPS has Label17/18 and
// Panel23/24, SCROLL Label19/20 and Panel25/26.
void TMainForm::CreateIndicatorActionGroups() {
    const char* captions[indicator::kCount] = {"CAPS指示灯动作", "SCROLL指示灯动作",
                                               "NUM指示灯动作"};
    for (int i = 0; i < indicator::kCount; ++i) {
        IndicatorActionControls& c = IndicatorActions.at(static_cast<std::size_t>(i));
        c.Group = NewControl<TGroupBox>(TabSheet11, Numbered("GroupBox", 10 + i), 8 + 416 * i, 296,
                                        408, 170, captions[i]);
        c.LitLabel =
            NewControl<TLabel>(c.Group, Numbered("Label", 17 + 2 * i), 12, 22, 380, 16, "灯亮时");
        c.Lit = NewControl<TPanel>(c.Group, Numbered("Panel", 23 + 2 * i), 12, 40, 384, 32);
        c.DarkLabel =
            NewControl<TLabel>(c.Group, Numbered("Label", 18 + 2 * i), 12, 78, 380, 16, "灯灭时");
        c.Dark = NewControl<TPanel>(c.Group, Numbered("Panel", 24 + 2 * i), 12, 96, 384, 32);
        c.Enabled =
            NewControl<TCheckBox>(c.Group, Numbered("CheckBox", 8 + i), 12, 138, 240, 20, "启用");
        c.Upload =
            NewControl<TButton>(c.Group, Numbered("Button", 34 + i), 276, 134, 120, 28, "写入");
        // The two captions stay untagged; every control with a handler carries the indicator
        // index.
        for (TControl* control :
             std::initializer_list<TControl*>{c.Group, c.Lit, c.Dark, c.Enabled, c.Upload}) {
            control->SetTag(i);
        }
        // All three groups share these four handlers, which tell the indicators apart by Tag.
        c.Lit->OnMouseDown = Bind(this, &TMainForm::Panel23MouseDown);
        c.Dark->OnMouseDown = Bind(this, &TMainForm::Panel24MouseDown);
        c.Enabled->OnClick = Bind(this, &TMainForm::CheckBox10Click);
        c.Upload->OnClick = Bind(this, &TMainForm::Button34Click);
    }
}
