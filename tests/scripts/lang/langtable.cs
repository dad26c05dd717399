// Language tables: languages from files, the current language falling back
// to the default, activation messages, the core table.
%t = new LangTable(Strings);
echo("add en: ", %t.addLanguage("./en.lng", "English"));
echo("add fr: ", %t.addLanguage("./fr.lng", "French"));
echo("add de: ", %t.addLanguage("./de.lng"));
echo("add missing: ", %t.addLanguage("./missing.lng", "None"));
echo("count: ", %t.getNumLang(), " current: ", %t.getCurrentLanguage());
echo("names: ", %t.getLangName(0), "|", %t.getLangName(2), "|", %t.getLangName(9), "|", %t.getLangName(-1));
echo("en: ", %t.getString(0), " ", %t.getString(3), " [", %t.getString(9), "] [", %t.getString(-1), "]");

%t.setCurrentLanguage(1);
// Id 2 is the empty text that ended the file; id 3 comes from the default.
echo("fr: ", %t.getString(0), " ", %t.getString(1), " [", %t.getString(2), "] ", %t.getString(3));
%t.setCurrentLanguage(2);
echo("de: ", %t.getString(0), " ", %t.getString(3));
%t.setCurrentLanguage(2);
%t.setCurrentLanguage(5);
%t.setCurrentLanguage(-1);
echo("current: ", %t.getCurrentLanguage(), " ", %t.getString(0));
%t.reload();
echo("reloaded: ", %t.getString(0));

echo("core: ", getCoreLangTable());
setCoreLangTable(NoSuchTable);
setCoreLangTable(Strings);
echo("core is Strings: ", getCoreLangTable() == %t.getId());
%t.delete();
echo("core after delete: ", getCoreLangTable());
