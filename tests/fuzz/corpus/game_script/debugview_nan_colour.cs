// fuzz_game_script
// A debug view line whose colour is no number: its channels saturate.
new DebugView(FzO8);
FzO8.addLine("0 0 0", "1 1 1", "nan 0 0");
