// The text-entry widgets as scripts see them without a window: the text
// field's methods, the number field's normalised text, the meter's and the
// slider's values, and the fading label's text.
new GuiControlProfile(GuiDefaultProfile) {};

echo("-- text field");
new GuiTextEditCtrl(Field) { text = "hello"; validate = "echo(\"validate \" @ $ThisControl.getName());"; };
echo("text " @ Field.getText() @ ", caret " @ Field.getCursorPos() @ ", value " @ Field.getValue());
Field.setCursorPos(-4);
echo("caret clamped low: " @ Field.getCursorPos());
Field.setCursorPos(99);
echo("caret clamped high: " @ Field.getCursorPos());
Field.setText("");
echo("setText(\"\") empties the field (\"" @ Field.getText() @ "\") and keeps the base text: " @ Field.text);
Field.setValue("from setValue");
echo("setValue: " @ Field.getText() @ ", caret " @ Field.getCursorPos());
Field.forceValidateText();

echo("-- number field");
new GuiTextEditSliderCtrl(Number) { range = "0 10"; text = "3"; };
echo("3 shows as " @ Number.getText());
Number.setText("42");
echo("42 is clamped: " @ Number.getText());
Number.setText("not a number");
echo("not a number reads 0: " @ Number.getText());
Number.format = "%n%s";
Number.setText("2.5");
echo("a format with other conversions is not used: " @ Number.getText());
Number.format = "%.1f units";
Number.setText("2.5");
echo("one floating conversion is: " @ Number.getText());

echo("-- level meter");
new GuiLevelCtrl(Meter) { range = "10 20"; };
echo("the field value stays until something sets it: " @ Meter.getValue());
Meter.setValue(25);
echo("25 gives " @ Meter.getValue());
Meter.setValue(12.5);
echo("12.5 gives " @ Meter.getValue());

echo("-- slider");
new GuiSliderCtrl(Slider) { range = "0 2"; altCommand = "echo(\"  alt: \" @ Slider.getValue());"; variable = "$sliderValue"; };
Slider.setValue(5);
echo("5 gives " @ Slider.getValue() @ ", the variable " @ $sliderValue);

echo("-- fading text");
new GuiTextFadeCtrl(Fade) { text = "fading"; };
echo("text " @ Fade.getText());
Fade.setText("changed");
echo("text " @ Fade.getText());
Fade.setFadeTime(2);
echo("fade time " @ Fade.fadeTime);
