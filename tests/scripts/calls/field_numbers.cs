// Dynamic fields that hold whole numbers keep the number beside the text, and
// a number stored by an operator assignment has its text written only when
// something reads it.  Every reader must see the text an assignment of the
// text would have left: script reads as text and as numbers, the field walk,
// saving, copying.  The edges where the text way must be taken: six
// digits and more for a float ("%g"), ten digits for an integer, fractions,
// negative zero, texts that only look like numbers, indexed fields, fields
// the class declares, fields added and removed at run time.

function show(%label, %o, %field)
{
   %text = %o.getFieldValue(%field);
   echo(%label, ": [", %text, "] float ", %text + 0, " int ", %text | 0);
}

function Counter::add(%this, %amount) { %this.total = %this.total + %amount; }
function Counter::bump(%this, %amount) { %this.total += %amount; }
function Counter::step(%this) { %this.total++; }
function Counter::shift(%this, %bits) { %this.bits <<= %bits; }

new ScriptObject(Numbers) { class = "Counter"; total = 0; bits = 1; };
for (%i = 0; %i < 4; %i++)
   Numbers.add(250000);
echo("add: ", Numbers.total, " ", Numbers.total + 1, " ", Numbers.total | 0);
Numbers.bump(-1);
echo("bump: ", Numbers.total, " ", Numbers.total $= "999999", " ", strlen(Numbers.total));
Numbers.step();
echo("step to 1e6: ", Numbers.total, " ", Numbers.total + 0, " ", Numbers.total | 0);
Numbers.total = -999998;
Numbers.step();
Numbers.bump(-1);
echo("negative: ", Numbers.total, " ", Numbers.total * 2);
Numbers.bump(-1);
echo("below -1e6: ", Numbers.total);

// Integer operators keep whole numbers up to nine digits.
Numbers.shift(29);
echo("shift 29: ", Numbers.bits, " ", Numbers.bits + 0);
Numbers.bits = 999999999;
Numbers.bits |= 0;
echo("nine digits: ", Numbers.bits, " ", Numbers.bits + 1, " ", Numbers.bits | 0);
Numbers.bits += 1;
echo("ten digits by float: ", Numbers.bits);
Numbers.bits = 1000000000;
Numbers.bits |= 0;
echo("ten digits by integer: ", Numbers.bits, " ", Numbers.bits + 0);
Numbers.bits = -1;
Numbers.bits |= 0;
echo("negative integer: ", Numbers.bits, " ", Numbers.bits + 0, " ", Numbers.bits | 0);

// Fractions and negative zero take the text way.
Numbers.total = 1;
Numbers.bump(0.5);
echo("fraction: ", Numbers.total, " ", Numbers.total * 2);
Numbers.total = 0;
Numbers.total *= -1;
echo("negative zero: ", Numbers.total, " ", Numbers.total + 0);
Numbers.total = 3;
Numbers.total /= 4;
echo("quotient: ", Numbers.total);

// Texts that read as numbers, or almost.
%texts = "+5 007 -0 5. 0x10 12abc 123456789 1234567890 -123456789 2147483648 1e3";
for (%t = 0; %t < getWordCount(%texts); %t++)
{
   %text = getWord(%texts, %t);
   Numbers.odd = %text;
   Numbers.odd += 0;
   %sum = Numbers.odd;
   Numbers.odd = %text;
   echo("text ", %text, ": float ", Numbers.odd + 0, " int ", Numbers.odd | 0, " += 0 ", %sum);
}
Numbers.odd = " 5";
echo("leading space: ", Numbers.odd + 1, " ", Numbers.odd | 0);

// A function that ends in a field assignment gives back the assigned text.
function setTo(%o, %v) { %o.total = %v + 0; }
function addTo(%o, %v) { %o.total += %v; }
function countUp(%o) { %o.total++; }
echo("results: [", setTo(Numbers, 41), "] [", addTo(Numbers, 1), "] [", countUp(Numbers), "] [",
     addTo(Numbers, 0.25), "]");

// Fields added and removed at run time, between calls of one method.
new ScriptObject(Late) { class = "Counter"; };
Late.bump(3);
echo("added by +=: ", Late.total, " count ", Late.getDynamicFieldCount());
Late.total = "";
echo("removed: [", Late.total, "] count ", Late.getDynamicFieldCount());
Late.step();
Late.step();
echo("added by ++: ", Late.total);
Late.total = "many";
Late.bump(2);
echo("from a word: ", Late.total);

// Indexed fields and declared fields take the text way.
Late.slot[2] = 5;
Late.slot[2] += 7;
Late.slot["x"]++;
echo("indexed: ", Late.slot2, " ", Late.slotx, " ", Late.slot[2] + 1);
Late.internalName = 5;
Late.internalName += 2;
echo("declared: ", Late.internalName, " ", Late.getFieldValue("internalName"),
     " dynamic count ", Late.getDynamicFieldCount());
Late.canSaveDynamicFields += 0;
echo("declared boolean: ", Late.canSaveDynamicFields);

// Every reader of a field whose text is not written yet.
new ScriptObject(Fresh) { class = "Counter"; a = 1; };
Fresh.bump(6);
Fresh.b = 2;
Fresh.b *= 21;
for (%i = 0; %i < Fresh.getDynamicFieldCount(); %i++)
   echo("walk ", %i, ": ", Fresh.getDynamicField(%i));
show("getFieldValue", Fresh, "total");
new ScriptObject(Copy : Fresh) {};
echo("copied: ", Copy.total, " ", Copy.b, " ", Copy.a);
Fresh.total += 1;
echo("copy kept: ", Copy.total, " original ", Fresh.total);
Fresh.save("field_numbers_saved.cs");
%file = new FileObject();
%file.openForRead("field_numbers_saved.cs");
while (!%file.isEOF())
{
   %line = %file.readLine();
   if (strstr(%line, "=") >= 0)
      echo("saved:", %line);
}
%file.close();
%file.delete();
