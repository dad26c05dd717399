// Net objects from script, with no connection to ghost them to: ghost ids,
// scope-always objects and the errors of the scoping methods.

%greeter = new SimpleNetObject(Greeter);
echo("a server object has no ghost id: " @ %greeter.getGhostID());
echo("a SimpleNetObject is scope-always: " @ GhostAlwaysSet.isMember(%greeter));
%greeter.setMessage("changed before anyone saw it");

// Only a ghostable object can be scope-always.
%plain = new NetObject();
%plain.setScopeAlways();
echo("a plain net object cannot be: " @ GhostAlwaysSet.isMember(%plain));

%greeter.scopeToClient("nope");
%greeter.clearScopeToClient("nope");
%greeter.scopeToClient(%plain);

// Deleting an object takes it out of the set.
%greeter.delete();
echo("scope-always objects left: " @ GhostAlwaysSet.getCount());
%plain.delete();
