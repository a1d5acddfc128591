-- Who may do what with the tables. The hosted service grants every new table
-- in public to anon and authenticated; those grants are taken back here and
-- only what the app needs is given, and row-level security decides which rows.
-- The service role bypasses all of it (the order service reads orders with it).

alter table public.profiles enable row level security;
alter table public.kestovaviewer_settings enable row level security;
alter table public.app_releases enable row level security;
alter table public.app_errors enable row level security;
alter table public.app_feedback enable row level security;
alter table public.incoming_orders enable row level security;

revoke all on table public.profiles, public.kestovaviewer_settings, public.app_releases, public.app_errors,
  public.app_feedback, public.incoming_orders from anon, authenticated;

-- A signed-in user reads, creates and changes their own profile and studio
-- data row and nobody else's; the publishable key alone reaches neither.
grant select, insert, update on table public.profiles, public.kestovaviewer_settings to authenticated;

create policy "profiles: owner reads" on public.profiles
  for select to authenticated using (id = (select auth.uid()));
create policy "profiles: owner creates" on public.profiles
  for insert to authenticated with check (id = (select auth.uid()));
create policy "profiles: owner changes" on public.profiles
  for update to authenticated using (id = (select auth.uid())) with check (id = (select auth.uid()));

create policy "kestovaviewer_settings: owner reads" on public.kestovaviewer_settings
  for select to authenticated using (id = (select auth.uid()));
create policy "kestovaviewer_settings: owner creates" on public.kestovaviewer_settings
  for insert to authenticated with check (id = (select auth.uid()));
create policy "kestovaviewer_settings: owner changes" on public.kestovaviewer_settings
  for update to authenticated using (id = (select auth.uid())) with check (id = (select auth.uid()));

-- Release rows are read by everyone and written only with the service role.
grant select on table public.app_releases to anon, authenticated;

create policy "app_releases: everyone reads" on public.app_releases
  for select to anon, authenticated using (true);

-- Error reports and feedback are dropped off and never read back, changed or
-- given an id of the sender's choosing.
grant insert (kind, message, context, app_version, os_version, device) on table public.app_errors to anon, authenticated;
grant insert (name, email, message, app_version) on table public.app_feedback to anon, authenticated;

create policy "app_errors: anyone reports" on public.app_errors
  for insert to anon, authenticated with check (true);
create policy "app_feedback: anyone sends" on public.app_feedback
  for insert to anon, authenticated with check (true);

-- Orders come from signed-in users only, always in their own name; nobody
-- reads them back or replaces them, not even the sender.
grant insert (owner_id, customer_name, customer_email, items, totals, notes, price_adjustment, lightblue_xml, status,
  pdf_path) on table public.incoming_orders to authenticated;

create policy "incoming_orders: signed-in users send their own" on public.incoming_orders
  for insert to authenticated with check (owner_id = (select auth.uid()));
