// Every registered function, method, class and field, in the order the
// listings give them, with names found again without regard to case: the
// listings are made from what start-up registers, so any change in how it
// registers shows here.
echo(STRLEN("abcd") @ " " @ strLen("ab"));
new ScriptObject(RegListing) { INTERNALNAME = "inner"; };
echo(RegListing.GETNAME() @ " " @ regListing.getClassName() @ " " @ RegListing.internalName);
echo(isFunction("DUMPCONSOLECLASSES") @ RegListing.isMethod("GETid") @ RegListing.isMethod("nonesuch"));
RegListing.delete();
// A group's records take the group's name with a suffix: fields of those
// names are refused, in any case, where other names make dynamic fields.
new GuiTextCtrl(RegText);
RegText.SimBase_begingroup = "a";
RegText.SIMBASE_ENDGROUP = "b";
RegText.ToolTip_endgroup = "c";
RegText.I18N_begingroup = "d";
RegText.Parent_endgroup = "e";
RegText.notAGroup_endgroup = "f";
echo(RegText.SimBase_begingroup @ "|" @ RegText.SimBase_endgroup @ "|" @ RegText.ToolTip_endgroup @ "|" @
     RegText.I18N_begingroup @ "|" @ RegText.Parent_endgroup @ "|" @ RegText.notAGroup_endgroup);
RegText.delete();
dumpConsoleFunctions();
dumpConsoleClasses();
